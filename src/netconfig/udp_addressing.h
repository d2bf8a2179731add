#pragma once
// The UDP window's addressing: opening with the terminal's fields, the checks
// and the sends of the network configuration (UDP unicast, broadcast or TCP),
// the ping series that confirms it, and the field handlers.

#include "netconfig/udp_opening.h"
#include "netconfig/udp_widgets.h"
#include "netconfig/udp_window_state.h"
#include "network/net_config_frame.h"
#include "network/vendor_prefixes.h"
#include "platform/network_interfaces.h"

#include <QAbstractSocket>
#include <QObject>
#include <QStringList>
#include <functional>

class HostInfo;
class QTcpSocket;
class QUdpSocket;
class WindowPing;
struct EchoReply;

class UdpAddressing : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        UdpWidgets widgets;
        UdpWindowState &state;
        WindowPing &ping;
        QUdpSocket &udp;
        QTcpSocket &ClientSocket1;
        const HostInfo &host;
        VendorPrefixes prefixes;
        QStringList localAddresses;
        bool pelmoraFolder = false;
    };

    static constexpr int kSendWaitMs = 2500;
    static constexpr int kCloseWaitMs = 4000;
    static constexpr int kSeriesLength = 6;

    explicit UdpAddressing(Parts parts, QObject *parent = nullptr);

    void OpenUdpWindow(const QString &ip, const QString &mac);
    void FormActivate();
    // Never refuses the close. True when the window may close at once; false
    // when a running series was stopped and the window stays a moment with
    // its notice: closeWaitOver() then says when to close.
    [[nodiscard]] bool FormCloseQuery();

    void btIP_MACClick();
    void btBroadcastClick();
    void btTCPClick();
    void ClientSocket1Connect();
    void ClientSocket1Error(QAbstractSocket::SocketError error);
    void pnPingClick();
    void Timer1Timer();
    void cbIP_RemotoClick();
    void edMACChange();
    void edMACKeyUp();
    void edIPLOCALEnter();

    // The fields as the frame would carry them now.
    [[nodiscard]] NetConfigFields fields() const;
    [[nodiscard]] const QStringList &localAddresses() const { return m_localAddresses; }
    [[nodiscard]] const VendorPrefixes &prefixes() const { return m_prefixes; }

    // Tests shorten the waits that keep the window alive after a send or on close.
    void setWaits(int sendWaitMs, int closeWaitMs);
    // Where the broadcast looks for the PC's interfaces (the system's by default).
    void setInterfaceSource(std::function<QList<NetworkInterface>()> source);
    // A send is waiting to be confirmed; further sends are ignored meanwhile.
    [[nodiscard]] bool sendPending() const { return m_sendPending; }

signals:
    void closeWaitOver();

private:
    void sendUdp(NetConfigForm form);
    // Waits, then afterSend(); the connection of a TCP send is closed after.
    void waitThenConfirm(const QString &warning, bool closeConnection);
    // Step after a send: warn, or (re)start the confirming series.
    void afterSend(const QString &warning);
    // "AVISO" and the problem in Memo1 when an address field is not plain.
    bool refuseLooseAddresses(const NetConfigFields &fields);
    void startSeries();
    void stopSeries();
    void onEcho(quint64 series, const QString &head, const EchoReply &reply);
    void applyGateway(const NetConfigFields &checked);
    void setStatus(const QString &text);

    UdpWidgets m_w;
    UdpWindowState &m_state;
    WindowPing &m_ping;
    QUdpSocket &m_udp;
    QTcpSocket &m_tcp;
    const HostInfo &m_host;
    VendorPrefixes m_prefixes;
    QStringList m_localAddresses;
    bool m_pelmoraFolder;
    int m_sendWaitMs = kSendWaitMs;
    int m_closeWaitMs = kCloseWaitMs;
    quint64 m_series = 0; // which series an echo belongs to
    bool m_echoPending = false;
    bool m_sendPending = false;
    bool m_closing = false;
    std::function<QList<NetworkInterface>()> m_interfaces = systemInterfaces;
};
