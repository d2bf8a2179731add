#pragma once
// The configuration terminal window: an address list, connect and ping
// buttons and the emulated screen of a terminal's text set-up menu. Builds the
// widgets and hands every event to ConfigTerminal.

#include "netconfig/config_terminal.h"
#include "network/config_term_state.h"
#include "platform/platform.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QMenu;
class QTextEdit;
class QToolButton;

class TfmConfigTerm : public QWidget
{
    Q_OBJECT
public:
    // The window deletes itself when closed; state outlives it, so the next
    // window shows the same screen.
    TfmConfigTerm(const Platform &platform, ConfigTermState &state, QWidget *parent = nullptr);
    ~TfmConfigTerm() override;

    // Filling the address list, as the main window does when it opens the window.
    void addAddress(const QString &address);
    // Selects the entry equal to address; false when there is none.
    bool selectAddress(const QString &address);
    void selectFirstAddress();

    ConfigTerminal &terminal() { return *m_terminal; }

signals:
    // The main window's "TCP Config" and "UDP Config" entries.
    void tcpConfigRequested();
    void udpConfigRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();
    void connectSignals();
    void showView(const QStringList &lines);
    void attachUpdateMenu(bool attached);
    void resetFontSize();
    void moveFocus(ConfigTerminal::Focus target);
    void showConnectHint(bool active);
    void showPingState(bool running);

    ConfigTerminal *m_terminal;
    QComboBox *m_edEndIP = nullptr;
    QToolButton *m_tbConectar = nullptr;
    QToolButton *m_tbPing = nullptr;
    QToolButton *m_speedButton2 = nullptr;
    QToolButton *m_speedButton3 = nullptr;
    QTextEdit *m_reProcessa = nullptr;
    QLineEdit *m_edSendChar = nullptr;
    QMenu *m_pmUpdate = nullptr;
};
