#pragma once
// A terminal's configuration port: listens on the terminal's own address,
// serves one connection at a time (a second one is closed at once), and hands
// the connection to the framed protocol when its first byte is 0x82, to the
// set-up menu otherwise.

#include "config_port_handler.h"
#include "setup_values.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class ConfigPortListener : public QObject
{
    Q_OBJECT

public:
    static constexpr char kFrameStart = char(0x82);
    static constexpr quint16 kPort = 23;

    explicit ConfigPortListener(QObject *parent = nullptr);
    ~ConfigPortListener() override;

    bool listen(const QHostAddress &address, quint16 port, QString *error);
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    // The handler of the current connection; null before its first byte.
    [[nodiscard]] ConfigPortHandler *handler() const { return m_handler.get(); }
    [[nodiscard]] bool hasConnection() const { return m_client != nullptr; }

    // The settings the set-up menu shows and saves into; they outlive connections.
    [[nodiscard]] const SetupValues &setupValues() const { return m_setup; }
    void setSetupValues(const SetupValues &values) { m_setup = values; }

signals:
    void rebootRequested();
    void connectionEnded();

private:
    void accept();
    void readClient();
    void endConnection();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    std::unique_ptr<ConfigPortHandler> m_handler;
    SetupValues m_setup;
};
