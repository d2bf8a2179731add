/*
 * Owns the listening QTcpServer and the list of open terminal connections, each stored with its
 * address and a generation taken from a counter that rises on every accept. m_firstByAddress maps
 * each address to its earliest open connection, so lookups by address avoid scanning the list.
 * ServidorAccept greets a new terminal, replaces any older connection from the same address, and
 * updates the terminal's slot, row, connection list and poll timer. Apart from the destructor,
 * every close goes through closeConnection, which removes the entry before
 * ServidorClientDisconnect rebuilds the grid from the connections that remain.
 */
#include "server/terminal_server.h"

#include "network/arp_mac_table.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/prompts.h"
#include "platform/terminal_connection.h"
#include "server/connection_list.h"
#include "server/listen_failure.h"
#include "server/log_file.h"
#include "server/server_view.h"
#include "server/terminal_reader.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>

const QByteArray TerminalServer::kBiometricStart = QByteArray("\x1b[?24c\x1b[5i\xff\x1b[4i");

namespace {

constexpr int kReportPanel = 2;
// Enter in the port field starts the server only when the port text has exactly this many
// characters.
constexpr qsizetype kEnterablePortLength = 4;

// A whole site powered back at once (254 terminals) connects within a few
// milliseconds; the connections the kernel cannot queue are lost without the
// terminal knowing, so the queue holds every terminal a network can have, with
// room to spare (the kernel caps it at net.core.somaxconn).
constexpr int kListenBacklog = 1024;

const QString kCaptionStart = QStringLiteral("Iniciar");
const QString kCaptionStop = QStringLiteral("Parar");

// The greeting shows the terminal its own address (and MAC) on a cleared
// display, or, in protocol mode, clears it with 'L' and writes it with 'D'.
QByteArray vt100Greeting(const QString &ip, const QString &mac)
{
    return QByteArray("\x1b[H\x1b[J") + ip.toLatin1() + "\r\n" + mac.toLatin1();
}

QByteArray protocolGreeting(const QString &ip)
{
    return QByteArray("\x02L\x03\x02"
                      "D") +
           ip.toLatin1() + '\x03';
}

} // namespace

TerminalServer::TerminalServer(Parts parts, QObject *parent)
    : QObject(parent), m_view(parts.view), m_arp(parts.arp), m_log(parts.log),
      m_tmStatus(parts.tmStatus), m_prompts(parts.prompts), m_clock(parts.clock)
{
    m_server.setObjectName(QStringLiteral("Servidor"));
    connect(&m_server, &QTcpServer::newConnection, this, &TerminalServer::onNewConnection);
}

TerminalServer::~TerminalServer()
{
    // Closing at destruction must not run the disconnect steps against a
    // window that is going away.
    for (const Connection &c : std::as_const(m_connections)) {
        // Signals are cut before abort, so a closed notice cannot reach closeConnection.
        c.socket->disconnect(this);
        c.socket->abort();
        delete c.socket;
    }
    m_connections.clear();
    m_firstByAddress.clear();
}

void TerminalServer::resetCounters()
{
    m_autoReset = {};
}

void TerminalServer::BtIniciarClick()
{
    m_view.setStatusPanel(kReportPanel, QString());
    m_view.setStatusHint(QString());
    resetCounters();
    m_view.clearMemo();
    m_connectionList.clear();
    // Rows are emptied and unmarked before the toggle; setRowCount(1) then leaves only the
    // placeholder row.
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        m_grid.editRow(row, [](TerminalRow &r) {
            r.selected = false;
            r.address.clear();
        });
    }
    m_grid.setRowCount(1);

    // m_started, not the listening state, chooses the direction; a failed start clears it.
    if (m_started)
        stop();
    else
        start();
}

void TerminalServer::stop()
{
    m_started = false;
    log(LogLines::serverStopped(m_clock.now()));

    // The list is copied first, because each closeConnection removes its entry from m_connections
    // and rebuilds the grid.
    const QList<TerminalConnection *> open = connections();
    for (TerminalConnection *connection : open)
        closeConnection(connection);

    // Only after every connection is gone are the connect counts reset and the grid emptied.
    m_slots.resetConnectCounts();
    m_grid.clearRows();
    m_server.close();

    m_view.setBitButtonsEnabled(false);
    m_view.setStartCaption(kCaptionStart);
    m_tmStatus.stop();
}

void TerminalServer::start()
{
    m_started = true;
    // Closing first lets a second start listen afresh. The backlog size has to be set before
    // listen for it to apply.
    m_server.close();
    m_server.setListenBacklogSize(kListenBacklog);
    m_server.setMaxPendingConnections(kListenBacklog);
    const QString portText = m_view.portText();
    const std::optional<quint16> port = listenPort(portText);
    if (port && m_server.listen(QHostAddress::AnyIPv4, *port)) {
        m_view.setStartCaption(kCaptionStop);
        return;
    }
    // A port that cannot be opened leaves the server stopped, so the next click
    // (or the next automatic connect) tries to start again.
    m_started = false;
    m_view.setStartCaption(kCaptionStart);
    // When listenPort gave no port, no listen was tried, so the failure is reported as
    // UnknownSocketError.
    const ListenFailure failure{portText,
                                port ? m_server.serverError() : QAbstractSocket::UnknownSocketError,
                                m_server.errorString(), QCoreApplication::applicationFilePath()};
    m_prompts.message(failure.message(), QStringLiteral("Aviso"), Prompts::Icon::Error);
}

void TerminalServer::closeListening()
{
    m_server.close();
}

void TerminalServer::VPortaKeyPress(QChar key)
{
    if (key == QLatin1Char('\r') && m_view.portText().size() == kEnterablePortLength &&
        !m_server.isListening())
        BtIniciarClick();
}

void TerminalServer::onNewConnection()
{
    // The ARP list is reread before the new connections are handled, so their MACs can be found
    // for the greeting and the row.
    ServidorClientConnect();
    for (const qintptr descriptor : m_server.takeAccepted()) {
        auto *connection = new TerminalConnection(descriptor, m_watch, this);
        if (connection->isOpen())
            ServidorAccept(connection);
        else
            delete connection; // one the program cannot watch is turned away
    }
}

void TerminalServer::ServidorClientConnect()
{
    m_arp.ReadArpTable();
}

void TerminalServer::ServidorAccept(TerminalConnection *connection)
{
    // The server listens on IPv4 only; the mapped form never reaches the grid.
    bool isIpv4 = false;
    const quint32 ipv4 = connection->peerAddress().toIPv4Address(&isIpv4);
    const QString address =
        isIpv4 ? QHostAddress(ipv4).toString() : connection->peerAddress().toString();
    // The entry is appended before the m_started check, so the closeConnection below finds it and
    // unhooks it. The generation tells this connection apart from any earlier one at the same
    // address.
    m_connections.append({connection, address, ++m_lastGeneration});
    if (!m_firstByAddress.contains(address))
        m_firstByAddress.insert(address, connection);
    connect(connection, &TerminalConnection::received, this,
            [this, connection, address](const QByteArray &data) {
                onReceived(connection, address, data);
            });
    // A connection that fails never reaches the user: it is closed instead.
    connect(connection, &TerminalConnection::closed, this,
            [this, connection] { closeConnection(connection); });

    // Each accept clears the automatic grid-reset counters the poller uses.
    resetCounters();
    if (!m_started) {
        closeConnection(connection);
        return;
    }
    // A terminal that reconnects replaces its old connection.
    for (const Connection &c : std::as_const(m_connections)) {
        if (c.socket != connection && c.address == address) {
            closeConnection(c.socket);
            break;
        }
    }
    if (indexOf(connection) < 0)
        return; // closed meanwhile

    // After any replacement the new connection is the last entry, so size - 1 is its index.
    log(LogLines::accepted(m_clock.now(), address, static_cast<int>(m_connections.size()) - 1));
    if (m_view.memoEmpty())
        m_view.addMemoLine(ConnectionList::header());
    m_view.setBitButtonsEnabled(true);

    // The VT100 greeting resolves the row before the slot below is updated.
    if (m_view.protocolModeTicked())
        connection->write(protocolGreeting(address));
    else
        connection->write(vt100Greeting(address, ResolveTerminalRow(address)));

    // Enabling a running poll leaves its countdown alone: restarting it here
    // let a terminal that reconnects faster than the poll period stop the
    // poll for every terminal.
    if (!m_view.statusActiveTicked())
        m_tmStatus.stop();
    else if (!m_tmStatus.isActive())
        m_tmStatus.start();

    // Looked up before open adds this connection's own entry, so it is -1 for a terminal never
    // listed. The last ResolveTerminalRow call below reads it to redraw the marker.
    m_selection.dataLineIndex = m_connectionList.findAny(address);
    const ConnectionEntry opened = m_connectionList.open(address, m_clock.now());
    m_view.addConnectionLine(opened.key, opened.line());

    // The slot starts over with the base time-out and no misses. The row is resolved again so that
    // it shows the new count and time-out.
    TerminalSlot &slot = m_slots[address];
    slot.PingTimeout = TerminalSlot::kBaseTimeoutMs;
    slot.FailCount = 0;
    slot.ConnectCount += 1;
    ResolveTerminalRow(address);

    if (m_view.biometricTicked()) {
        if (m_biometricRegistrar)
            m_biometricRegistrar(address);
        // SendToTerminal checks the unsent output after writing and may close the connection.
        SendToTerminal(address, kBiometricStart);
    }
    emit terminalAccepted(address);
}

void TerminalServer::closeConnection(TerminalConnection *connection)
{
    // An unknown pointer returns at once, so a second close of the same connection, from the
    // closed signal or elsewhere, does nothing.
    const int index = indexOf(connection);
    if (index < 0)
        return;
    const QString address = m_connections.at(index).address;
    m_connections.removeAt(index);
    // When the closed connection was its address's lookup target, the next connection for that
    // address in list order takes its place.
    if (m_firstByAddress.value(address) == connection) {
        m_firstByAddress.remove(address);
        for (const Connection &c : std::as_const(m_connections)) {
            if (c.address == address) {
                m_firstByAddress.insert(address, c.socket);
                break;
            }
        }
    }
    connection->disconnect(this);
    connection->abort();
    // deleteLater rather than delete, because this can run inside the connection's own closed
    // signal.
    connection->deleteLater();
    ServidorClientDisconnect(address);
}

void TerminalServer::ServidorClientDisconnect(const QString &address)
{
    const QDateTime now = m_clock.now();
    // The list line is replaced only when the connection list gives back an entry for the address.
    if (const std::optional<ConnectionEntry> closed = m_connectionList.close(address, now))
        m_view.replaceConnectionLine(closed->key, closed->line());

    if (address == m_selection.SelectedTerminal)
        m_selection.SelectedTerminal.clear();
    // The grid is rebuilt from the remaining connections, with this address left out.
    rebuildGrid(address);

    log(LogLines::disconnected(now, address));
    emit terminalDisconnected(address);
}

void TerminalServer::onReceived(TerminalConnection *connection, const QString &address,
                                const QByteArray &data)
{
    // Listeners hear of the data before the reader handles it; with no reader set, the data is
    // only announced.
    emit dataReceived(address, data);
    if (m_reader)
        m_reader->ServidorClientRead(*connection, address, data);
}

void TerminalServer::rebuildGrid(const QString &except)
{
    m_grid.beginRebuild();
    // clearRows leaves one empty row, which the first ResolveTerminalRow reuses. An address that
    // occurs twice still gets one row, since its existing row is found and refreshed.
    m_grid.clearRows();
    QStringList addresses;
    for (const Connection &c : std::as_const(m_connections))
        addresses.append(c.address);
    for (const QString &address : std::as_const(addresses)) {
        if (address != except)
            ResolveTerminalRow(address);
    }
    m_grid.endRebuild();
}

void TerminalServer::log(const QString &line)
{
    // Nothing is written unless the log option is ticked. A failed write shows the log's error on
    // the report panel.
    if (!m_view.createLogTicked())
        return;
    if (!m_log.append(line))
        m_view.setStatusPanel(kReportPanel,
                              QStringLiteral("Falha ao gravar Log.txt: ") + m_log.error());
}

int TerminalServer::indexOf(const TerminalConnection *connection) const
{
    for (int i = 0; i < m_connections.size(); ++i) {
        if (m_connections.at(i).socket == connection)
            return i;
    }
    return -1;
}

QList<TerminalConnection *> TerminalServer::connections() const
{
    QList<TerminalConnection *> sockets;
    for (const Connection &c : m_connections)
        sockets.append(c.socket);
    return sockets;
}

QString TerminalServer::addressOf(const TerminalConnection *connection) const
{
    const int index = indexOf(connection);
    return index < 0 ? QString() : m_connections.at(index).address;
}

quint64 TerminalServer::generationOf(const QString &ip) const
{
    // 0 stands for no connection; otherwise this is the generation of the address's earliest
    // connection.
    const int index = FindConnection(ip);
    return index < 0 ? 0 : m_connections.at(index).generation;
}

int TerminalServer::FindConnection(const QString &ip) const
{
    if (ip.isEmpty())
        return -1;
    // Every key's echo looks its terminal up: by address in the index, then
    // by pointer in the list, instead of comparing every address.
    const TerminalConnection *first = m_firstByAddress.value(ip);
    return first ? indexOf(first) : -1;
}

bool TerminalServer::SendToTerminal(const QString &ip, const QByteArray &text, bool enabled)
{
    // With enabled false, nothing is sent and the call counts as a success.
    if (!enabled)
        return true;
    const int index = FindConnection(ip);
    if (index < 0) {
        // For an address with no connection, the address goes to the report panel and the data,
        // decoded as CP1252, to the hint.
        m_view.setStatusPanel(kReportPanel, QStringLiteral("SendText ERRO: ") + ip);
        m_view.setStatusHint(QStringLiteral("Dados: ") + Cp1252::toUnicode(text));
        return false;
    }
    TerminalConnection *socket = m_connections.at(index).socket;
    socket->write(text);
    // Checked after every write, so the connection may already be gone when this returns.
    dropWhenNotReading(socket);
    return true;
}

void TerminalServer::dropWhenNotReading(TerminalConnection *connection)
{
    const qint64 unsent = connection->bytesToWrite();
    // Up to kUnsentOutputLimit bytes may wait. Beyond that, a memo line records the amount and the
    // connection is closed.
    if (unsent <= kUnsentOutputLimit)
        return;
    // A terminal that sends without reading would make the program hold
    // everything echoed to it until it goes away.
    m_view.addMemoLine(ConnectionList::unsentOutputLine(addressOf(connection), unsent));
    closeConnection(connection);
}

QString TerminalServer::ResolveTerminalRow(const QString &ip)
{
    return ::ResolveTerminalRow(ip, m_grid, m_arp, m_slots, m_selection);
}

void TerminalServer::sgStatusSelectCell(int row)
{
    // A row outside the grid only sets the selected address to row 0's and leaves the marker where
    // it was.
    if (row < 0 || row >= m_grid.rowCount()) {
        m_selection.SelectedTerminal = m_grid.rowAt(0).address;
        return;
    }
    const QString ip = m_grid.rowAt(row).address;
    // An empty row cannot be selected.
    if (ip.isEmpty())
        return;
    m_grid.clearSelection();
    m_grid.editRow(row, [](TerminalRow &r) { r.selected = true; });
    m_selection.SelectedTerminal = ip;
}

void TerminalServer::Disconect1Click()
{
    // Closes the selected address's earliest connection; with none selected, FindConnection gives
    // -1 and nothing happens.
    const int index = FindConnection(m_selection.SelectedTerminal);
    if (index >= 0)
        closeConnection(m_connections.at(index).socket);
}

void TerminalServer::ResetTimeout1Click()
{
    m_slots.resetTimeouts();
}

void TerminalServer::ResetGrid1Click()
{
    m_view.setStatusPanel(kReportPanel, QString());
    m_view.setStatusHint(QString());
    // After three automatic resets, a manual reset clears the counters, so automatic resets can
    // run again.
    if (m_autoReset.gridResets > 2)
        resetCounters();
    m_arp.ReadArpTable();
    m_slots.resetConnectCounts();
    m_grid.clearRows();
    // With the selection cleared, the rebuild, which leaves no address out, makes the first
    // terminal it resolves the selected one and marks row 0.
    m_selection.SelectedTerminal.clear();
    rebuildGrid(QString());
}
