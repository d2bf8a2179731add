#pragma once
// Behaviour of the configuration terminal window: the port-23 connection whose
// text drives the emulated screen, the keys sent to the terminal, the ping
// series and the answer to the terminal's update question. Reports what the
// view should show through signals; the window owns the widgets.

#include "network/config_term_state.h"
#include "platform/icmp_echo.h"
#include "platform/platform.h"

#include <QObject>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

class ConfigTerminal : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 kTelnetPort = 23;
    static constexpr int kSaveDisconnectMs = 2500;
    static constexpr int kPingIntervalMs = 500;
    static constexpr int kPingsPerSeries = 4;

    enum class Focus
    {
        SendChar,
        Address
    };

    // vendorPrefix is the six-digit maker prefix the update answer is built
    // around when the terminal's MAC is not known.
    ConfigTerminal(const Platform &platform, ConfigTermState &state, QString vendorPrefix,
                   QObject *parent = nullptr);
    ~ConfigTerminal() override;

    // The address typed or chosen in the address list.
    void setAddress(const QString &address) { m_address = address; }
    [[nodiscard]] const QString &address() const { return m_address; }
    // The terminal's set-up port; tests point it at a simulator.
    void setPort(quint16 port) { m_port = port; }

    [[nodiscard]] const QStringList &view() const { return m_view; }
    [[nodiscard]] bool isConnected() const;
    // Connected or on the way: the connect button then disconnects.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool pingRunning() const { return m_pingRunning; }
    [[nodiscard]] bool updateOffered() const { return m_updateOffered; }

    void tbConectarClick();
    void edSendCharKeyPress(QChar key);
    void reProcessaMouseDown();
    void tbPingClick();
    void Update1Click();
    void FormCloseQuery();

    QTimer &timer1() { return m_timer1; }
    QTimer &tmSocketDesconecta() { return m_tmSocketDesconecta; }

signals:
    void viewChanged(const QStringList &lines);
    void updateMenuAttached(bool attached);
    void fontSizeReset();
    void focusRequested(ConfigTerminal::Focus target);
    void activeChanged(bool active);
    void pingStateChanged(bool running);

private:
    void ClientSocket1Connect();
    void ClientSocket1Read();
    void ClientSocket1Disconnect();
    void ClientSocket1Error(QAbstractSocket::SocketError error);
    void Timer1Timer();
    void tmSocketDesconectaTimer();

    void closeConnection();
    void showText(const QString &text);
    void addLine(const QString &line);
    void showScreen();
    void sendBytes(const QByteArray &bytes);
    void ping();
    void echoDone(const EchoReply &reply);
    void endPingSeries();

    Platform m_platform;
    ConfigTermState &m_state;
    QString m_vendorPrefix;
    QString m_address;
    quint16 m_port = kTelnetPort;

    QTcpSocket m_socket;
    QTimer m_timer1;
    QTimer m_tmSocketDesconecta;
    QStringList m_view;
    bool m_updateOffered = false;

    quint8 m_pingCount = 0;
    bool m_pingRunning = false;
    bool m_echoPending = false;
    bool m_clickQueued = false;
};
