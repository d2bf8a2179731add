#pragma once
// The UDP configuration window: builds the controls and connects them to the
// addressing and finder behaviour; owns the UDP and TCP sockets, the ping
// object and the ARP table window made with it.

#include "netconfig/tfm_arp.h"
#include "netconfig/udp_widgets.h"
#include "netconfig/udp_window_state.h"
#include "network/vendor_prefixes.h"
#include "platform/platform.h"

#include <QPointer>
#include <QStringList>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWidget>
#include <functional>
#include <memory>

class TerminalFinder;
class UdpAddressing;
class WindowPing;
struct PickedArpLine;

class TfmUDP : public QWidget
{
    Q_OBJECT
public:
    struct Setup
    {
        Platform platform;
        VendorPrefixes prefixes;
        QStringList localAddresses;       // the main window's four entries
        bool pelmoraFolder = false;       // the installer's folder exists on this PC
        std::function<void()> tcpConfig;  // the main window's "TCP Config"
        std::function<void()> configTerm; // the main window's "Term Config"
    };

    // Makes the window and its hidden ARP table window; the window frees
    // itself when closed.
    TfmUDP(Setup setup, UdpWindowState &state, QWidget *parent = nullptr);
    ~TfmUDP() override;

    void OpenUdpWindow(const QString &ip, const QString &mac);
    void FormActivate();
    void btArpClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // What a click in the ARP table window writes here.
    void pickTerminal(const PickedArpLine &picked);

    [[nodiscard]] UdpAddressing &addressing() { return *m_addressing; }
    [[nodiscard]] TerminalFinder &finder() { return *m_finder; }
    [[nodiscard]] TfmARP *arpWindow() const { return m_arp.data(); }
    [[nodiscard]] const UdpWidgets &widgets() const { return m_w; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void connectHandlers();
    TfmARP *makeArpWindow();
    // The close that waited for a running series to wind down goes ahead.
    void finishClose();

    Setup m_setup;
    UdpWidgets m_w;
    QUdpSocket m_udp;
    QTcpSocket m_clientSocket1;
    std::shared_ptr<WindowPing> m_ping;
    UdpAddressing *m_addressing = nullptr;
    TerminalFinder *m_finder = nullptr;
    QPointer<TfmARP> m_arp;
    bool m_closeWaitOver = false;
};
