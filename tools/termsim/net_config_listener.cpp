/*
 * Simulates a terminal's network configuration port: UDP on its own address, UDP broadcasts when
 * allowNetwork is set, and one TCP client at a time. handleFrame checks a frame's MAC and fields,
 * keeps them in m_pending, powers the terminal down and starts m_rebootTimer; finishReboot then
 * optionally moves the host interface to the new address with the ip command, gives the terminal
 * its new addresses, writes them to its record and powers it up. The terminal's power signals
 * drive the sockets: power-down closes them, and power-up binds them again once listen() has been
 * asked for. While the timer runs, isRebooting() makes every frame be dropped.
 */
#include "net_config_listener.h"

#include "sim_terminal.h"

#include <QNetworkAddressEntry>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>

namespace {

// A TCP frame is everything up to and including the first byte of this value.
constexpr char kFrameEnd = char(0x83);
// Bytes from a TCP client with no frame end after this many are dropped and the connection
// aborted.
constexpr qsizetype kMaxFrame = 512;
// Upper bound on each ip command; the event loop is blocked while one runs.
constexpr int kIpTimeoutMs = 5000;

std::optional<QHostAddress> ipv4(const QString &text)
{
    QHostAddress address;
    // The dot count also rejects text that QHostAddress parses but that is not written as four
    // dotted parts.
    if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol ||
        text.count(QLatin1Char('.')) != 3)
        return std::nullopt;
    return address;
}

bool isLoopback(const QHostAddress &a)
{
    return a.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8);
}

// The prefix length of a contiguous mask, or -1.
int prefixLength(const QHostAddress &mask)
{
    const quint32 bits = mask.toIPv4Address();
    int length = 0;
    while (length < 32 && (bits & (0x80000000u >> length)))
        ++length;
    const quint32 rebuilt = length == 0 ? 0 : ~quint32(0) << (32 - length);
    return rebuilt == bits ? length : -1;
}

bool runIp(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    // waitForFinished is false when the program cannot be started or runs past the timeout, so a
    // missing ip command counts as failure.
    return ip.waitForFinished(kIpTimeoutMs) && ip.exitStatus() == QProcess::NormalExit &&
           ip.exitCode() == 0;
}

} // namespace

NetConfigListener::NetConfigListener(SimTerminal &terminal, NetConfigOptions options,
                                     QObject *parent)
    : QObject(parent), m_terminal(terminal), m_options(std::move(options))
{
    // A MAC that normalMac rejects becomes empty here.
    m_options.mac = normalMac(m_options.mac);
    m_rebootTimer.setSingleShot(true);
    // The reboot lasts m_options.rebootMs; while it runs, isRebooting() is true.
    m_rebootTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_rebootTimer, &QTimer::timeout, this, &NetConfigListener::finishReboot);
    // Both UDP sockets hand their datagrams to the same handler.
    connect(&m_udp, &QUdpSocket::readyRead, this, [this] { readUdp(&m_udp); });
    connect(&m_broadcast, &QUdpSocket::readyRead, this, [this] { readUdp(&m_broadcast); });
    connect(&m_tcp, &QTcpServer::newConnection, this, &NetConfigListener::acceptTcp);
    // Whatever switches the terminal off (a script's reboot too) closes the
    // port; switching it on opens it on the terminal's current address.
    connect(&m_terminal, &SimTerminal::poweredDown, this, &NetConfigListener::stopListening);
    connect(&m_terminal, &SimTerminal::poweredUp, this, [this] {
        // Without an earlier listen() call the terminal stays without this port after a power-up.
        if (!m_serving)
            return;
        // Closing first lets the sockets bind again, on whatever address the terminal has now.
        stopListening();
        QString error;
        if (!listen(&error))
            emit problem(m_terminal.name() + QStringLiteral(": ") + error);
    });
}

NetConfigListener::~NetConfigListener() = default;

QString NetConfigListener::normalMac(const QString &text)
{
    QString mac = text.toUpper();
    // "aa-bb-cc-dd-ee-ff" and "AA:BB:CC:DD:EE:FF" both become "AABBCCDDEEFF"; separators are
    // removed wherever they stand.
    mac.remove(QLatin1Char(':')).remove(QLatin1Char('-'));
    if (mac.size() != 12)
        return {};
    for (QChar c : std::as_const(mac)) {
        // Any character outside 0-9 and A-F, checked after upper-casing, makes the text no MAC.
        if (!c.isDigit() && (c < QLatin1Char('A') || c > QLatin1Char('F')))
            return {};
    }
    return mac;
}

bool NetConfigListener::listen(QString *error)
{
    // Set before binding, so a listen() that fails is tried again at the next power-up.
    m_serving = true;
    const QHostAddress own = m_terminal.settings().source;
    const auto fail = [&](const QString &what, const QString &why) {
        if (error)
            *error = QStringLiteral("port %1 of %2 (%3): %4")
                         .arg(kTerminalNetConfigPort)
                         .arg(own.toString(), what, why);
        // Whatever did bind is closed again, so a failure leaves no socket half open.
        stopListening();
        return false;
    };
    // Shared, so that the broadcast socket below can take the same port.
    if (!m_udp.bind(own, kTerminalNetConfigPort,
                    QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return fail(QStringLiteral("UDP"), m_udp.errorString());
    if (!m_tcp.listen(own, kTerminalNetConfigPort))
        return fail(QStringLiteral("TCP"), m_tcp.errorString());
    // Broadcasts reach only sockets bound to no particular address; several
    // terminals of one process share the port and each checks the MAC.
    if (m_options.allowNetwork &&
        !m_broadcast.bind(QHostAddress(QHostAddress::AnyIPv4), kTerminalNetConfigPort,
                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return fail(QStringLiteral("UDP broadcast"), m_broadcast.errorString());
    // The interface is the one holding the terminal's address; if several match, the last wins,
    // and if none does, the interface steps of a reboot are skipped.
    m_interface.clear();
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            if (e.ip() == own)
                m_interface = i.name();
        }
    }
    return true;
}

void NetConfigListener::stopListening()
{
    m_udp.close();
    m_broadcast.close();
    m_tcp.close();
    // m_client is a QPointer, so it is null once the socket has been deleted, and this does
    // nothing then.
    if (m_client)
        m_client->abort();
}

void NetConfigListener::readUdp(QUdpSocket *socket)
{
    // A frame taken closes the socket for the reboot.
    while (socket->state() == QAbstractSocket::BoundState && socket->hasPendingDatagrams())
        handleFrame(socket->receiveDatagram().data());
}

void NetConfigListener::acceptTcp()
{
    while (QTcpSocket *socket = m_tcp.nextPendingConnection()) {
        // The slot is free again once the earlier socket is deleted after disconnecting, which
        // nulls the QPointer.
        if (m_client) { // one at a time
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_client = socket;
        m_clientBuffer.clear();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            m_clientBuffer += socket->readAll();
            const qsizetype end = m_clientBuffer.indexOf(kFrameEnd);
            if (end >= 0) {
                // Bytes after the first frame end in the same read are discarded with the buffer.
                const QByteArray frame = m_clientBuffer.left(end + 1);
                m_clientBuffer.clear();
                handleFrame(frame);
            } else if (m_clientBuffer.size() > kMaxFrame) {
                m_clientBuffer.clear();
                socket->abort();
            }
        });
    }
}

void NetConfigListener::handleFrame(const QByteArray &frame)
{
    if (isRebooting())
        return;
    const auto fields = ReadNetConfigMessage(frame);
    // The frame's MAC is only upper-cased, not passed through normalMac, so it matches only when
    // it is written as 12 digits without separators.
    if (!fields || fields->mac.toUpper() != m_options.mac)
        return;
    const auto source = ipv4(fields->ipLocal);
    const auto server = ipv4(fields->ipRemote);
    bool portOk = false;
    const int port = fields->portRemote.toInt(&portOk);
    const auto mask = ipv4(fields->mask);
    // The local port and the gateway are not checked here; the gateway is checked when the
    // interface is changed.
    if (!source || !server || !portOk || port < 1 || port > 65535 || !mask ||
        prefixLength(*mask) < 0) {
        emit problem(QStringLiteral("%1: network configuration with unusable fields ignored")
                         .arg(m_terminal.name()));
        return;
    }
    if (!m_options.allowNetwork && (!isLoopback(*source) || !isLoopback(*server))) {
        emit problem(QStringLiteral("%1: refusing addresses outside 127.0.0.0/8 without "
                                    "--allow-network")
                         .arg(m_terminal.name()));
        return;
    }
    // Kept for finishReboot, which applies it when the timer fires.
    m_pending = *fields;
    emit accepted(m_pending);
    // The terminal restarts: no connection, no port 4444, and in a lab no
    // link, so it answers neither pings nor ARP until it is back.
    m_terminal.powerDown();
    // The link goes down only when the address was found on an interface and applyToInterface is
    // set.
    if (m_options.applyToInterface && !m_interface.isEmpty())
        runIp({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("dev"), m_interface,
               QStringLiteral("down")});
    // A negative rebootMs is taken as zero, so the reboot ends on the next timer pass.
    m_rebootTimer.start(std::max(m_options.rebootMs, 0));
}

bool NetConfigListener::changeInterface(const NetConfigMessage &f)
{
    const QString dev = m_interface;
    const QString cidr =
        QStringLiteral("%1/%2").arg(f.ipLocal).arg(prefixLength(QHostAddress(f.mask)));
    // Flush, add, then bring the link up; && stops at the first command that fails.
    bool ok =
        runIp({QStringLiteral("addr"), QStringLiteral("flush"), QStringLiteral("dev"), dev}) &&
        runIp({QStringLiteral("addr"), QStringLiteral("add"), cidr, QStringLiteral("dev"), dev}) &&
        runIp({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("dev"), dev,
               QStringLiteral("up")});
    if (ok && f.gateway != QLatin1String("0.0.0.0") && ipv4(f.gateway))
        ok = runIp({QStringLiteral("route"), QStringLiteral("replace"), QStringLiteral("default"),
                    QStringLiteral("via"), f.gateway, QStringLiteral("dev"), dev});
    return ok;
}

void NetConfigListener::storeInRecord(const NetConfigMessage &f)
{
    // A terminal without a record store keeps its record as it is.
    ConfigRecordStore *store = m_terminal.recordStore();
    if (!store)
        return;
    // Starts from the stored values, so settings other than the network ones are kept.
    SetupValues values = SetupValues::fromRecord(store->record());
    values.localIp = f.ipLocal.toLatin1();
    values.localPort = f.portLocal.toLatin1();
    values.serverIp = f.ipRemote.toLatin1();
    values.serverPort = f.portRemote.toLatin1();
    values.subnet = f.mask.toLatin1();
    values.gateway = f.gateway.toLatin1();
    QString error;
    // A failure is reported, but the reboot still completes.
    if (!store->storeNetwork(values, &error))
        emit problem(m_terminal.name() + QStringLiteral(": ") + error);
}

void NetConfigListener::finishReboot()
{
    const NetConfigMessage f = m_pending;
    // A failed interface change is only reported; the terminal still takes its new addresses.
    if (m_options.applyToInterface && !m_interface.isEmpty() && !changeInterface(f))
        emit problem(QStringLiteral("%1: could not give %2 the address %3")
                         .arg(m_terminal.name(), m_interface, f.ipLocal));
    m_terminal.setAddresses(QHostAddress(f.ipLocal), QHostAddress(f.ipRemote),
                            quint16(f.portRemote.toInt()));
    storeInRecord(f);
    // Port 4444 and the configuration port listen again on the new address.
    m_terminal.powerUp();
    emit applied(f);
}
