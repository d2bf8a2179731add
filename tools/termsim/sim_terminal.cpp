/*
 * Simulates one terminal as a TCP client bound to its own source address, which connects again
 * after a pause whenever the connection is lost. Three flags gate every connection attempt:
 * m_stayDown (down until start(), or after disconnectAndStayDown()), m_silent (no reads, no
 * retries) and m_poweredDown (reconnect() is ignored until powerUp()). Received bytes flow from
 * readPending() into a capped buffer, the optional log file, the DisplayModel and the dataReceived
 * signal, in that order. m_socket is set only in openConnection(), and is cleared by
 * dropConnection(), onSocketDisconnected() or onSocketError(), each of which cuts the socket's
 * signals before deleting it later.
 */
#include "sim_terminal.h"

#include "config_port_listener.h"

#include <QDir>

namespace {

// The newest bytes are what scripts look for; the log file keeps everything.
constexpr qsizetype kReceivedLimit = 8 * 1024 * 1024;

} // namespace

SimTerminal::SimTerminal(const SimTerminalSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings),
      m_display(settings.rows, settings.columns,
                settings.protocol ? DisplayModel::Mode::Protocol : DisplayModel::Mode::Vt100)
{
    // Single-shot: each loss arms one retry, and scheduleReconnect() refuses to restart it while a
    // retry is already pending.
    m_reconnectTimer.setSingleShot(true);
    // A negative delay is clamped to 0, which retries on the next pass of the event loop.
    m_reconnectTimer.setInterval(std::max(settings.reconnectDelayMs, 0));
    connect(&m_reconnectTimer, &QTimer::timeout, this, &SimTerminal::openConnection);
    m_restartTimer.setSingleShot(true);
    // A precise timer keeps the pause of restart(ms) close to the milliseconds asked for.
    m_restartTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_restartTimer, &QTimer::timeout, this, &SimTerminal::powerUp);
}

SimTerminal::~SimTerminal()
{
    // Set first, so nothing run during teardown can open a new connection.
    m_stayDown = true;
    if (m_socket) {
        // Cutting the signals first keeps the disconnected and error signals that abort() may emit
        // from reaching this half-destroyed object.
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        // What a script sent just before quitting still reaches the server.
        m_socket->flush();
        m_socket->abort();
    }
}

QString SimTerminal::name() const
{
    return QStringLiteral("terminal %1 (%2)")
        .arg(m_settings.number)
        .arg(m_settings.source.toString());
}

QString SimTerminal::logFilePath() const
{
    if (m_settings.logDir.isEmpty())
        return {};
    return QDir(m_settings.logDir)
        .filePath(QStringLiteral("terminal-%1-%2.log")
                      .arg(m_settings.number)
                      .arg(m_settings.source.toString()));
}

bool SimTerminal::start(QString *error)
{
    // The file is opened only once, so a second start() keeps writing to it; Append keeps what
    // earlier runs wrote.
    if (!m_settings.logDir.isEmpty() && !m_logFile.isOpen()) {
        m_logFile.setFileName(logFilePath());
        if (!m_logFile.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (error)
                *error = QStringLiteral("%1: cannot open %2: %3")
                             .arg(name(), m_logFile.fileName(), m_logFile.errorString());
            return false;
        }
    }
    m_stayDown = false;
    openConnection();
    return true;
}

void SimTerminal::reconnect()
{
    // Because this returns early, powerUp() must clear m_poweredDown before it calls reconnect().
    if (m_poweredDown) // it comes back by itself when switched on
        return;
    m_stayDown = false;
    // Any pending retry is cancelled because the connection is opened at once here.
    m_reconnectTimer.stop();
    dropConnection();
    openConnection();
}

void SimTerminal::disconnectAndStayDown()
{
    m_stayDown = true;
    m_reconnectTimer.stop();
    dropConnection();
}

// Unlike reconnect(), it waits for the reconnect delay; a silent terminal stays down, since
// scheduleReconnect() refuses while m_silent is set, until setSilent(false).
void SimTerminal::reboot()
{
    m_stayDown = false;
    m_reconnectTimer.stop();
    dropConnection();
    m_display.reset();
    scheduleReconnect();
}

void SimTerminal::powerDown()
{
    // Stopped first, so an earlier restart() cannot power the terminal up again during or after
    // this.
    m_restartTimer.stop();
    disconnectAndStayDown();
    m_display.reset();
    m_silent = false;
    m_poweredDown = true;
    if (m_configPort)
        m_configPort->close();
    emit poweredDown();
}

void SimTerminal::powerUp()
{
    m_restartTimer.stop();
    // Cleared before reconnect() below, which would otherwise return without connecting.
    m_poweredDown = false;
    if (m_configPort) {
        // The address may have changed while the terminal was away.
        m_configPort->close();
        QString error;
        if (!m_configPort->listen(m_settings.source, m_configPortNumber, &error))
            emit problem(name() + QStringLiteral(": ") + error);
    }
    emit poweredUp();
    reconnect();
}

void SimTerminal::restart(int ms)
{
    powerDown();
    // powerDown() has just stopped this timer; it is started here, and a negative ms becomes 0.
    m_restartTimer.start(std::max(ms, 0));
}

void SimTerminal::setSilent(bool silent)
{
    m_silent = silent;
    if (m_socket) {
        // A one-byte read buffer makes Qt stop taking data from the kernel, so
        // the server's bytes back up in the TCP window as with a hung terminal.
        m_socket->setReadBufferSize(silent ? 1 : 0);
        // Data already waiting may raise no new readyRead signal, so it is read now.
        if (!silent)
            readPending();
    } else if (!silent) {
        // Without a socket, the retry that was refused while silent is scheduled now.
        scheduleReconnect();
    }
}

void SimTerminal::setAddresses(const QHostAddress &source, const QHostAddress &server, quint16 port)
{
    // Only stored: the open connection and the configuration port keep their addresses until the
    // next openConnection() or powerUp().
    m_settings.source = source;
    m_settings.server = server;
    m_settings.port = port;
}

bool SimTerminal::send(const QByteArray &bytes)
{
    if (!isConnected() || m_silent)
        return false;
    // True only when the socket took every byte into its write buffer, which is not the same as
    // the bytes having reached the server.
    return m_socket->write(bytes) == bytes.size();
}

bool SimTerminal::enableConfigPort(quint16 port, QString *error)
{
    // The store is loaded before the listener exists; on any failure both are destroyed and the
    // terminal's members stay unchanged.
    auto store =
        std::make_unique<ConfigRecordStore>(m_settings.recordDir, m_settings.source,
                                            m_settings.configPassword, m_settings.mac.toLatin1());
    store->setServer(m_settings.server, m_settings.port);
    if (!m_settings.recordFile.isEmpty())
        store->setRecordFile(m_settings.recordFile);
    store->setAlteredByte(m_settings.alteredByte);
    QString storeError;
    if (!store->load(&storeError)) {
        if (error)
            *error = storeError;
        return false;
    }
    auto listener = std::make_unique<ConfigPortListener>();
    // The listener keeps this raw pointer; moving the unique_ptr into m_recordStore does not move
    // the object, so the pointer stays valid.
    listener->setRecordStore(store.get());
    if (!listener->listen(m_settings.source, port, error))
        return false;
    connect(listener.get(), &ConfigPortListener::rebootRequested, this, &SimTerminal::reboot);
    m_recordStore = std::move(store);
    m_configPort = std::move(listener);
    // Remembered so that powerUp() can listen again on the same port.
    m_configPortNumber = port;
    return true;
}

bool SimTerminal::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void SimTerminal::clearReceived()
{
    m_received.clear();
    // The display's port logs are cleared together with the buffer, so scripts start from an empty
    // state.
    m_display.clearPortLogs();
}

void SimTerminal::openConnection()
{
    // At most one socket exists at a time.
    if (m_stayDown || m_socket)
        return;
    auto *socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, [this] {
        ++m_connections;
        // A sequence cut off by the previous connection must not garble what the new one shows.
        m_display.resetParser();
        emit connected();
    });
    connect(socket, &QTcpSocket::readyRead, this, &SimTerminal::readPending);
    connect(socket, &QTcpSocket::disconnected, this, &SimTerminal::onSocketDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &SimTerminal::onSocketError);
    // Set before connecting, so a silent terminal takes in nothing from the first byte on.
    if (m_silent)
        socket->setReadBufferSize(1);
    // Port 0 lets the system pick the local port; the bind makes the server see the terminal's own
    // source address.
    if (!socket->bind(m_settings.source, 0)) {
        emit problem(QStringLiteral("%1: cannot use the source address: %2")
                         .arg(name(), socket->errorString()));
        // The socket has to be dropped first, because scheduleReconnect() refuses while m_socket
        // is set.
        dropConnection();
        scheduleReconnect();
        return;
    }
    socket->connectToHost(m_settings.server, m_settings.port);
}

void SimTerminal::dropConnection()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    // Cleared before anything is emitted, so handlers see the terminal as unconnected.
    m_socket = nullptr;
    const bool wasConnected = socket->state() == QAbstractSocket::ConnectedState;
    // Cutting the signals keeps onSocketDisconnected() from running for this socket and scheduling
    // a retry.
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (wasConnected) {
        // Bytes already written still go out before the close.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        // When the close completed at once, the socket is already unconnected and is scheduled for
        // deletion here.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
        // disconnected is emitted only for a connection that was up; an attempt still in progress
        // is aborted without a signal.
        emit disconnected();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

void SimTerminal::scheduleReconnect()
{
    // Each guard blocks a retry: staying down, silent, a socket already present, or a retry
    // already pending.
    if (m_stayDown || m_silent || m_socket || m_reconnectTimer.isActive())
        return;
    m_reconnectTimer.start();
}

void SimTerminal::readPending()
{
    if (!m_socket || m_silent || !m_socket->isOpen())
        return;
    const QByteArray bytes = m_socket->readAll();
    if (bytes.isEmpty())
        return;
    m_received += bytes;
    // Only the newest 8 MiB are kept: at 8 MiB plus 100 bytes, the oldest 100 are removed.
    if (m_received.size() > kReceivedLimit)
        m_received.remove(0, m_received.size() - kReceivedLimit);
    if (m_logFile.isOpen() && !m_logFailed) {
        if (m_logFile.write(bytes) != bytes.size() || !m_logFile.flush()) {
            // Reported once; after the first failure nothing more is written to the log.
            m_logFailed = true;
            emit problem(QStringLiteral("%1: cannot write %2: %3")
                             .arg(name(), m_logFile.fileName(), m_logFile.errorString()));
        }
    }
    m_display.feed(bytes);
    emit dataReceived(bytes);
}

void SimTerminal::onSocketDisconnected()
{
    // Bytes that arrived together with the close are read before the socket goes.
    readPending();
    if (m_socket) {
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    emit disconnected();
    scheduleReconnect();
}

void SimTerminal::onSocketError(QAbstractSocket::SocketError error)
{
    Q_UNUSED(error);
    // A connection that never came up; a lost one is handled by disconnected().
    if (!m_socket || m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->deleteLater();
    scheduleReconnect();
}
