#pragma once
// One simulated terminal: a TCP client that connects to the host from its own
// loopback address, keeps the connection up as a real terminal does (it connects
// again after a pause when the server drops it), shows what it receives on a
// DisplayModel, records every received byte, and sends keys and text.

#include "config_record_store.h"
#include "display_model.h"

#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

class ConfigPortListener;

struct SimTerminalSettings
{
    int number = 1; // 1-based, for messages and file names
    QHostAddress source{QStringLiteral("127.0.0.5")};
    QHostAddress server{QHostAddress::LocalHost};
    quint16 port = 1001;
    int rows = 4;
    int columns = 16;
    bool protocol = false;
    int reconnectDelayMs = 3000;
    QString logDir; // empty: received bytes are kept in memory only
    // Where the configuration record file lives (empty: in memory only), and
    // the password a new record gets.
    QString recordDir;
    QByteArray configPassword = ConfigRecordStore::kDefaultPassword;
    // The record file itself, when it is not DIR/config-ADDR.rec in recordDir.
    QString recordFile;
    // A faulty terminal keeps written records with this byte inverted; -1: none.
    int alteredByte = -1;
    // The terminal's MAC, 12 hex digits: a record made anew carries it, so the
    // set-up menu, the framed protocol and port 4444 agree. Empty: a MAC made
    // from the address.
    QString mac;

    bool operator==(const SimTerminalSettings &) const = default;
};

class SimTerminal : public QObject
{
    Q_OBJECT

public:
    explicit SimTerminal(const SimTerminalSettings &settings, QObject *parent = nullptr);
    ~SimTerminal() override;

    // Opens the raw log file (when a folder was given) and connects. False with
    // a message when the log file cannot be opened.
    bool start(QString *error = nullptr);
    // Closes the connection and opens a new one at once.
    void reconnect();
    // Closes the connection and stays down until reconnect().
    void disconnectAndStayDown();
    // Power cycle: connection closed, display blanked, connects again after the pause.
    void reboot();
    // Switched off: no connection, display blanked, silence forgotten, the
    // configuration port closed. powerUp() brings it back on its (perhaps new)
    // address: the configuration port listens there again and it connects.
    void powerDown();
    void powerUp();
    // powerDown() now, powerUp() after ms.
    void restart(int ms);
    [[nodiscard]] bool isPoweredDown() const { return m_poweredDown; }
    // A silent terminal neither sends nor reads, so it looks dead to the server,
    // yet keeps its connection; bytes sent to it meanwhile are read when it wakes.
    void setSilent(bool silent);
    [[nodiscard]] bool isSilent() const { return m_silent; }

    // A network configuration was applied: the terminal's own address and its
    // server change; the next connection uses them.
    void setAddresses(const QHostAddress &source, const QHostAddress &server, quint16 port);
    // The MAC (12 hex digits) a record made from now on carries; a record
    // already made or read keeps its own.
    void setMac(const QString &mac) { m_settings.mac = mac; }

    // Sends bytes; false (nothing sent) while not connected or silent.
    bool send(const QByteArray &bytes);

    // Listens on the terminal's own address for the configuration port; it
    // follows the terminal to a new address at powerUp().
    bool enableConfigPort(quint16 port, QString *error);
    [[nodiscard]] ConfigPortListener *configPort() const { return m_configPort.get(); }
    // The configuration the port serves; null until enableConfigPort().
    [[nodiscard]] ConfigRecordStore *recordStore() const { return m_recordStore.get(); }

    [[nodiscard]] bool isConnected() const;
    [[nodiscard]] int connectionCount() const { return m_connections; }
    [[nodiscard]] const SimTerminalSettings &settings() const { return m_settings; }
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString logFilePath() const;
    // Every byte received (the newest bytes when very much has arrived), since
    // start or the last clearReceived().
    [[nodiscard]] const QByteArray &received() const { return m_received; }
    void clearReceived();
    [[nodiscard]] const DisplayModel &display() const { return m_display; }

signals:
    void connected();
    void disconnected();
    void dataReceived(const QByteArray &bytes);
    void poweredDown();
    void poweredUp();
    // Something the user should hear about: a failed bind, a log write error.
    void problem(const QString &message);

private:
    void openConnection();
    void dropConnection();
    void scheduleReconnect();
    void readPending();
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);

    SimTerminalSettings m_settings;
    DisplayModel m_display;
    QPointer<QTcpSocket> m_socket;
    QTimer m_reconnectTimer;
    QTimer m_restartTimer;
    QFile m_logFile;
    QByteArray m_received;
    std::unique_ptr<ConfigRecordStore> m_recordStore;
    std::unique_ptr<ConfigPortListener> m_configPort;
    int m_connections = 0;
    quint16 m_configPortNumber = 0;
    bool m_poweredDown = false;
    bool m_silent = false;
    bool m_stayDown = true; // until start()
    bool m_logFailed = false;
};
