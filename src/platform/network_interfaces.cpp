/*
 * Builds the interface list from getifaddrs, which yields one entry per interface and address
 * family, by merging entries by name into one NetworkInterface each. Separately it reads
 * /proc/net/route text for default routes and keeps, for each interface, the gateway of the one
 * with the lowest metric. SystemHostInfo::interfaces joins the two by interface name.
 */
#include "platform/network_interfaces.h"

#include <QHostAddress>
#include <QtEndian>
#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Route flag bits as the route table prints them in hex; a default gateway route must carry both.
constexpr unsigned kRouteUp = 0x1;
constexpr unsigned kRouteGateway = 0x2;

QString dotted(const sockaddr *address)
{
    if (address == nullptr || address->sa_family != AF_INET)
        return QStringLiteral("0.0.0.0");
    char text[INET_ADDRSTRLEN] = {};
    const auto *in = reinterpret_cast<const sockaddr_in *>(address);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    return QString::fromLatin1(text);
}

QString hardwareAddress(const sockaddr *address)
{
    const auto *link = reinterpret_cast<const sockaddr_ll *>(address);
    // Only six-byte link addresses are kept; an all-zero one counts as none.
    if (link->sll_halen != 6)
        return {};
    QString mac;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            mac += QLatin1Char(':');
        // Each byte prints as two lower-case hex digits, so 0x0A becomes "0a".
        mac += QStringLiteral("%1").arg(link->sll_addr[i], 2, 16, QLatin1Char('0'));
    }
    return mac == QLatin1String("00:00:00:00:00:00") ? QString() : mac;
}

QString dottedFromRouteField(const QByteArray &field, bool *ok)
{
    // The kernel prints the address, held in network byte order, as one
    // host-order hex number: 0100A8C0 is 192.168.0.1 on a little-endian PC.
    const quint32 raw = field.toUInt(ok, 16);
    if (!*ok)
        return {};
    // On a little-endian PC qFromBigEndian reverses the bytes, turning 0x0100A8C0 into 0xC0A80001,
    // the host-order value QHostAddress takes.
    return QHostAddress(qFromBigEndian(raw)).toString();
}

} // namespace

QList<NetworkInterface> systemInterfaces()
{
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};

    QList<NetworkInterface> interfaces;
    for (const ifaddrs *entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr)
            continue;
        const QString name = QString::fromLocal8Bit(entry->ifa_name);
        // The first entry seen for a name fixes that interface's place in the list; later entries
        // for it only add to it.
        auto found = std::find_if(interfaces.begin(), interfaces.end(),
                                  [&](const NetworkInterface &i) { return i.name == name; });
        if (found == interfaces.end()) {
            NetworkInterface added;
            added.name = name;
            added.index = if_nametoindex(entry->ifa_name);
            interfaces.append(added);
            // Taken after the append, since appending may move the list's storage.
            found = interfaces.end() - 1;
        }
        // Flags are ORed across the entries, so one entry showing IFF_UP marks the whole interface
        // up.
        found->up = found->up || (entry->ifa_flags & IFF_UP) != 0;
        found->loopback = found->loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // An entry with no address still counts towards up and loopback.
        if (entry->ifa_addr == nullptr)
            continue;
        if (entry->ifa_addr->sa_family == AF_INET)
            found->ipv4.append({dotted(entry->ifa_addr), dotted(entry->ifa_netmask)});
        else if (entry->ifa_addr->sa_family == AF_PACKET)
            found->mac = hardwareAddress(entry->ifa_addr);
    }
    // Every name and address has been copied into QString before the list is freed.
    freeifaddrs(list);
    return interfaces;
}

QHash<QString, QString> parseDefaultGateways(const QByteArray &procNetRoute)
{
    QHash<QString, QString> gateways;
    QHash<QString, quint32> metrics;
    for (const QByteArray &line : procNetRoute.split('\n')) {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        const QList<QByteArray> fields = line.simplified().split(' ');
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
        // Only default routes pass: destination and mask both zero, the route up and through a
        // gateway.
        if (destination != 0 || mask != 0 ||
            (flags & (kRouteUp | kRouteGateway)) != (kRouteUp | kRouteGateway))
            continue;
        const QString iface = QString::fromLatin1(fields[0]);
        // Only a strictly lower metric replaces a gateway, so with equal metrics the earlier line
        // stays.
        if (!gateways.contains(iface) || metric < metrics.value(iface)) {
            gateways.insert(iface, gateway);
            metrics.insert(iface, metric);
        }
    }
    return gateways;
}
