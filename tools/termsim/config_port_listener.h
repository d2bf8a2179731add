#pragma once
// A terminal's configuration port: listens on the terminal's own address,
// serves one connection at a time (a second one is closed at once), and hands
// the connection to the framed protocol when its first byte is 0x82, to the
// set-up menu otherwise.

#include "config_port_handler.h"
#include "config_record_store.h"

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
    // Stops listening and ends the current connection, as a terminal switched off does.
    void close();
    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] QHostAddress address() const { return m_server.serverAddress(); }
    // The terminal's stored configuration, served by the framed protocol; it
    // must outlive the listener. Without one, a default record kept in memory.
    void setRecordStore(ConfigRecordStore *store) { m_store = store; }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    // The handler of the current connection; null before its first byte.
    [[nodiscard]] ConfigPortHandler *handler() const { return m_handler.get(); }
    [[nodiscard]] bool hasConnection() const { return m_client != nullptr; }

signals:
    void rebootRequested();
    void connectionEnded();

private:
    void accept();
    void readClient();
    void endConnection();
    ConfigRecordStore &recordStore();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    std::unique_ptr<ConfigPortHandler> m_handler;
    ConfigRecordStore *m_store = nullptr;
    std::unique_ptr<ConfigRecordStore> m_ownStore;
};
