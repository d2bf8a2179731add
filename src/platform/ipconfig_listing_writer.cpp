/*
 * Builds a text listing in the layout of Windows ipconfig, as cp1252 bytes with CR LF line ends,
 * from a host name and a list of adapters, and reads the kernel's /proc/net/route text to find
 * each interface's default gateway. The two functions share no state; a caller can parse the
 * routes first and put each gateway into the adapters it hands to ipconfigListing.
 */
#include "platform/ipconfig_listing_writer.h"

#include <QHostAddress>
#include <QtEndian>

namespace {

// Bits of the route table's Flags column; a default route counts only when both are set.
constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteGateway = 0x2;

// Label lines up to their value, in cp1252; a value starts in column 50.
const char kHostName[] = "   Nome do host. . . . . . . . . . . . . . . . : ";
const char kPrimarySuffix[] = "   Sufixo DNS prim\xE1rio . . . . . . . . . . . . : ";
const char kNodeType[] = "   Tipo de n\xF3. . . . . . . . . . . . . . . . . : h\xED"
                         "brido";
const char kRouting[] = "   Roteamento de IP ativado. . . . . . . . . . : n\xE3o";
const char kWinsProxy[] = "   Proxy WINS ativado. . . . . . . . . . . . . : n\xE3o";
const char kConnectionSuffix[] = "   Sufixo DNS espec\xED"
                                 "fico de conex\xE3o. . . . . . : ";
const char kDescription[] = "   Descri\xE7\xE3o . . . . . . . . . . . . . . . . . : ";
const char kPhysical[] = "   Endere\xE7o F\xEDsico . . . . . . . . . . . . . . : ";
const char kDhcp[] = "   DHCP Habilitado . . . . . . . . . . . . . . : ";
const char kIpv4[] = "   Endere\xE7o IPv4. . . . . . . . . . . . . . .  : ";
const char kMask[] = "   M\xE1scara de Sub-rede . . . . . . . . . . . . : ";
const char kGateway[] = "   Gateway Padr\xE3o. . . . . . . . . . . . . . . : ";
const char kDns[] = "   Servidores DNS. . . . . . . . . . . . . . . : ";
// Blanks that put the second and later DNS servers under the first one's column.
const char kContinuation[] = "                                                 ";
const char kYes[] = "Sim";
const char kNo[] = "N\xE3o";
const char kTitle[] = "Configura\xE7\xE3o de IP do Windows";
const char kCrLf[] = "\r\n";

// Text the listing carries as it is; anything outside the code page's ASCII
// part (interface names are ASCII on Linux) becomes '?'.
QByteArray plain(const QString &text)
{
    // Bytes from 0x80 up would read as cp1252 letters, so they become '?' like the characters
    // toLatin1 could not map.
    QByteArray bytes = text.toLatin1();
    for (char &c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return bytes;
}

QString dottedFromRouteField(const QByteArray &field, bool *ok)
{
    // The kernel prints the address, held in network byte order, as one
    // host-order hex number: 0100A8C0 is 192.168.0.1 on a little-endian PC.
    const quint32 raw = field.toUInt(ok, 16);
    if (!*ok)
        return {};
    // The parsed field 0100A8C0 becomes 0xC0A80001 on a little-endian host, which QHostAddress
    // takes in host order as 192.168.0.1.
    return QHostAddress(qFromBigEndian(raw)).toString();
}

} // namespace

// Maps each interface name to the gateway of its default route. The column header line drops out
// because its Destination field is not hex.
QHash<QString, QString> parseDefaultGateways(const QByteArray &procNetRoute)
{
    QHash<QString, QString> gateways;
    QHash<QString, quint32> metrics;
    for (const QByteArray &line : procNetRoute.split('\n')) {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Blank lines and short lines, such as the empty piece after the final newline, have too
        // few fields.
        if (fields.size() < 8)
            continue;
        bool destinationOk = false;
        bool flagsOk = false;
        bool metricOk = false;
        bool maskOk = false;
        bool gatewayOk = false;
        const quint32 destination = fields[1].toUInt(&destinationOk, 16);
        const unsigned flags = fields[3].toUInt(&flagsOk, 16);
        const quint32 metric = fields[6].toUInt(&metricOk);
        const quint32 mask = fields[7].toUInt(&maskOk, 16);
        const QString gateway = dottedFromRouteField(fields[2], &gatewayOk);
        if (!destinationOk || !flagsOk || !metricOk || !maskOk || !gatewayOk)
            continue;
        // Only the default route, with destination and mask both 0, and only when it is up and
        // goes through a gateway.
        if (destination != 0 || mask != 0 ||
            (flags & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway))
            continue;
        const QString iface = QString::fromLatin1(fields[0]);
        // The lowest metric wins, and on a tie the first line seen stays: eth0 at metric 100 and
        // then at 50 gives the gateway of the 50 line.
        if (!gateways.contains(iface) || metric < metrics.value(iface)) {
            gateways.insert(iface, gateway);
            metrics.insert(iface, metric);
        }
    }
    return gateways;
}

// The physical address line appears only with a MAC, and the DHCP line only when dhcp holds a
// value. The gateway line is always written, even when it is empty.
QByteArray ipconfigListing(const QString &hostName, const QList<IpconfigAdapter> &adapters)
{
    QByteArray out;
    out += kCrLf;
    out += QByteArray(kTitle) + kCrLf;
    out += kCrLf;
    out += kHostName + plain(hostName) + kCrLf;
    out += QByteArray(kPrimarySuffix) + kCrLf;
    out += QByteArray(kNodeType) + kCrLf;
    out += QByteArray(kRouting) + kCrLf;
    out += QByteArray(kWinsProxy) + kCrLf;

    for (const IpconfigAdapter &adapter : adapters) {
        out += kCrLf;
        out += "Adaptador Ethernet " + plain(adapter.name) + ":" + kCrLf;
        out += kCrLf;
        out += QByteArray(kConnectionSuffix) + kCrLf;
        out += kDescription + plain(adapter.description) + kCrLf;
        if (!adapter.mac.isEmpty()) {
            // Written in the Windows form, so aa:bb:cc reads as AA-BB-CC.
            QString mac = adapter.mac.toUpper();
            mac.replace(QLatin1Char(':'), QLatin1Char('-'));
            out += kPhysical + plain(mac) + kCrLf;
        }
        if (adapter.dhcp)
            out += QByteArray(kDhcp) + (*adapter.dhcp ? kYes : kNo) + kCrLf;
        for (const IpconfigAdapter::Address &address : adapter.addresses) {
            out += kIpv4 + plain(address.address) + "(Preferencial)" + kCrLf;
            out += kMask + plain(address.mask) + kCrLf;
        }
        out += kGateway + plain(adapter.gateway) + kCrLf;
        // Only the first server carries the label; the rest use the continuation blanks.
        for (qsizetype i = 0; i < adapter.dnsServers.size(); ++i)
            out += (i == 0 ? kDns : kContinuation) + plain(adapter.dnsServers[i]) + kCrLf;
    }
    return out;
}
