#include "platform/network_interfaces.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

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
    if (link->sll_halen != 6)
        return {};
    QString mac;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            mac += QLatin1Char(':');
        mac += QStringLiteral("%1").arg(link->sll_addr[i], 2, 16, QLatin1Char('0'));
    }
    return mac == QLatin1String("00:00:00:00:00:00") ? QString() : mac;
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
        auto found = std::find_if(interfaces.begin(), interfaces.end(),
                                  [&](const NetworkInterface &i) { return i.name == name; });
        if (found == interfaces.end()) {
            NetworkInterface added;
            added.name = name;
            added.index = if_nametoindex(entry->ifa_name);
            interfaces.append(added);
            found = interfaces.end() - 1;
        }
        found->up = found->up || (entry->ifa_flags & IFF_UP) != 0;
        found->loopback = found->loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (entry->ifa_addr == nullptr)
            continue;
        if (entry->ifa_addr->sa_family == AF_INET)
            found->ipv4.append({dotted(entry->ifa_addr), dotted(entry->ifa_netmask)});
        else if (entry->ifa_addr->sa_family == AF_PACKET)
            found->mac = hardwareAddress(entry->ifa_addr);
    }
    freeifaddrs(list);
    return interfaces;
}
