/*
 * Implements SystemHostInfo over systemInterfaces() and the kernel table files named in m_sources,
 * asking the system afresh on every call with nothing kept between calls. localAddresses and
 * interfaces keep only interfaces that are up and not loopback; arpEntries passes every listed
 * interface, down ones included, as the order for the ARP rows.
 */
#include "platform/local_addresses.h"

#include <QFile>

namespace {

// Nothing when the file cannot be opened, so a caller can tell an unreadable table from an empty
// one.
std::optional<QByteArray> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

QStringList SystemHostInfo::localAddresses() const
{
    QStringList addresses;
    for (const NetworkInterface &iface : systemInterfaces()) {
        if (!iface.up || iface.loopback)
            continue;
        for (const NetworkInterface::Address &address : iface.ipv4)
            addresses << address.address;
    }
    return addresses;
}

QList<NetworkInterface> SystemHostInfo::interfaces() const
{
    // An unreadable route table is read as empty text, which leaves every gateway empty rather
    // than failing the call.
    const QHash<QString, QString> gateways =
        parseDefaultGateways(readTable(m_sources.routeTable).value_or(QByteArray()));
    QList<NetworkInterface> interfaces;
    for (NetworkInterface iface : systemInterfaces()) {
        if (!iface.up || iface.loopback)
            continue;
        // Interfaces are matched to routes by name; one with no default route gets an empty
        // gateway.
        iface.gateway = gateways.value(iface.name);
        interfaces.append(iface);
    }
    return interfaces;
}

std::optional<QList<ArpEntry>> SystemHostInfo::arpEntries() const
{
    const std::optional<QByteArray> table = readTable(m_sources.arpTable);
    if (!table)
        return std::nullopt;
    QList<ArpInterface> order;
    for (const NetworkInterface &iface : systemInterfaces())
        order.append({iface.name, iface.index});
    return inListingOrder(parseProcNetArp(*table), order);
}
