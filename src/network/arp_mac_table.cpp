/*
 * Keeps m_list, the "ip;MAC" entries of the ARP table whose MAC holds a vendor prefix.
 * ReadArpTable replaces the list on each successful read. A failed read appends the marker, and
 * hasFailed then stops every later read. FindArpEntry and macAt look the list up by address and by
 * index.
 */
#include "network/arp_mac_table.h"

#include "platform/local_addresses.h"

const QString ArpMacTable::kFailureMarker = QStringLiteral("FALHA ARP");

namespace {

constexpr qsizetype kMacDigits = 12;

} // namespace

ArpMacTable::ArpMacTable(const HostInfo &host, VendorPrefixes prefixes)
    : m_host(host), m_prefixes(std::move(prefixes))
{
}

bool ArpMacTable::ReadArpTable()
{
    if (hasFailed())
        return false;
    const std::optional<QList<ArpEntry>> entries = m_host.arpEntries();
    if (!entries) {
        // The marker is appended, not written over the list, so entries from an earlier read stay
        // in front of it. failedFirst is therefore true only when no entries were kept before the
        // failure.
        m_list.append(kFailureMarker);
        return false;
    }
    // The list is cleared only after a read has succeeded.
    m_list.clear();
    for (const ArpEntry &entry : *entries) {
        const QString mac = entry.macDigits();
        if (m_prefixes.containedIn(mac))
            m_list.append(entry.address + QLatin1Char(';') + mac);
    }
    return true;
}

int ArpMacTable::FindArpEntry(const QString &ip) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        const QString &entry = m_list.at(i);
        const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
        // An entry without ';' (the failure marker) is compared whole, as its
        // address part is all of it.
        if (QStringView(entry).left(semicolon < 0 ? entry.size() : semicolon) == ip)
            return i;
    }
    return -1;
}

QString ArpMacTable::macAt(int index) const
{
    if (index < 0 || index >= m_list.size())
        return {};
    const QString &entry = m_list.at(index);
    const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
    // At most 12 characters follow the ';'. An entry without one, such as the marker, gives an
    // empty MAC.
    return semicolon < 0 ? QString() : entry.mid(semicolon + 1, kMacDigits);
}

bool ArpMacTable::failedFirst() const
{
    return !m_list.isEmpty() && m_list.first() == kFailureMarker;
}
