/*
 * Builds the window's lines afresh on each call: the header, then the host's ARP entries, or a
 * single failure line when the table gives no value.
 */
#include "netconfig/arp_table_listing.h"

#include "platform/local_addresses.h"

ArpTableListing::ArpTableListing(const HostInfo &host, VendorPrefixes prefixes)
    : m_host(host), m_prefixes(std::move(prefixes))
{
}

QList<ArpWindowLine> ArpTableListing::ListArpTable(const QStringList &localAddresses) const
{
    QList<ArpWindowLine> lines;
    for (const QString &text : ArpWindowHeader(localAddresses))
        lines.append({text, false});
    const std::optional<QList<ArpEntry>> entries = m_host.arpEntries();
    // An empty table is still a value and yields the header alone.
    if (!entries) {
        lines.append({QStringLiteral("Não foi possivel criar tabela!"), false});
        return lines;
    }
    lines.append(ArpWindowEntries(*entries, m_prefixes));
    return lines;
}
