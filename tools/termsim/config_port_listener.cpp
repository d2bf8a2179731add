/*
 * Serves the configuration port one connection at a time. accept keeps the first pending socket
 * and refuses any that arrive while one is held. readClient picks a handler from the first byte of
 * the first non-empty chunk and passes every chunk through it. It writes the handler's reply and
 * then leaves the connection open, closes it, or closes it and signals a reboot. endConnection
 * drops both socket and handler, so the next client chooses afresh.
 */
#include "config_port_listener.h"

#include "framed_config_handler.h"
#include "setup_menu_handler.h"

ConfigPortListener::ConfigPortListener(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ConfigPortListener::accept);
}

ConfigPortListener::~ConfigPortListener()
{
    if (m_client)
        m_client->abort();
}

bool ConfigPortListener::listen(const QHostAddress &address, quint16 port, QString *error)
{
    if (m_server.listen(address, port))
        return true;
    if (error)
        *error = QStringLiteral("cannot listen on %1 port %2: %3")
                     .arg(address.toString())
                     .arg(port)
                     .arg(m_server.errorString());
    return false;
}

void ConfigPortListener::close()
{
    m_server.close();
    if (m_client) {
        m_client->abort();
        if (m_client) // abort() may have ended it already
            endConnection();
    }
}

void ConfigPortListener::accept()
{
    // One newConnection signal can stand for several pending sockets, so all are drained here;
    // each beyond the held client is aborted at once.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_client) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        // Clearing the handler lets this client's own first byte choose it, never a choice left by
        // an earlier client.
        m_handler.reset();
        connect(socket, &QTcpSocket::readyRead, this, &ConfigPortListener::readClient);
        connect(socket, &QTcpSocket::disconnected, this, &ConfigPortListener::endConnection);
    }
}

void ConfigPortListener::readClient()
{
    if (!m_client)
        return;
    const QByteArray bytes = m_client->readAll();
    if (bytes.isEmpty())
        return;
    // Only the first chunk chooses: 0x82 selects the framed protocol, anything else the set-up
    // menu, and the chooser byte stays in the chunk passed on.
    if (!m_handler) {
        if (bytes.at(0) == kFrameStart)
            m_handler = std::make_unique<FramedConfigHandler>(recordStore());
        else
            m_handler = std::make_unique<SetupMenuHandler>(recordStore());
    }
    const ConfigPortHandler::Reply reply = m_handler->receive(bytes);
    if (!reply.bytes.isEmpty())
        m_client->write(reply.bytes);
    if (reply.after == ConfigPortHandler::After::Continue)
        return;
    // The reply is written before the disconnect, so the client still receives it; the
    // disconnected signal then runs endConnection.
    m_client->disconnectFromHost();
    if (reply.after == ConfigPortHandler::After::Reboot)
        emit rebootRequested();
}

void ConfigPortListener::endConnection()
{
    if (m_client) {
        // Unhooking the signals first keeps the socket's later disconnected signal from running
        // endConnection a second time.
        QObject::disconnect(m_client, nullptr, this, nullptr);
        m_client->deleteLater();
        m_client = nullptr;
    }
    m_handler.reset();
    emit connectionEnded();
}

ConfigRecordStore &ConfigPortListener::recordStore()
{
    if (m_store)
        return *m_store;
    if (!m_ownStore) {
        // With an empty folder recordPath is empty, so this default record never touches disk. It
        // is made on the first chunk, after listen, so it carries the bound address.
        m_ownStore = std::make_unique<ConfigRecordStore>(QString(), m_server.serverAddress());
        m_ownStore->load(); // in memory only: nothing can fail
    }
    return *m_ownStore;
}
