/*
 * Formats the ARP window's text with a fixed address column and splits a clicked line back into
 * address and MAC.
 */
#include "netconfig/arp_window_listing.h"

#include "platform/arp_entries.h"

namespace {

constexpr int kAddressColumn = 20;

} // namespace

QString PadRight(const QString &text, int width)
{
    // Without truncation, text longer than width comes back whole.
    return text.leftJustified(width, QLatin1Char(' '));
}

QStringList ArpWindowHeader(const QStringList &localAddresses)
{
    QStringList lines{QStringLiteral("Interface:")};
    for (const QString &local : localAddresses) {
        if (!local.isEmpty())
            lines << local;
    }
    lines << QString() << QStringLiteral("      IP                  MAC");
    return lines;
}

QList<ArpWindowLine> ArpWindowEntries(const QList<ArpEntry> &entries,
                                      const VendorPrefixes &prefixes)
{
    QList<ArpWindowLine> lines;
    for (const ArpEntry &entry : entries) {
        const QString mac = entry.macDigits();
        lines.append({QStringLiteral("  ") + PadRight(entry.address, kAddressColumn) + mac,
                      prefixes.containedIn(mac)});
    }
    return lines;
}

PickedArpLine PickArpLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {trimmed, {}};
    return {trimmed.left(blank), trimmed.mid(blank + 1).trimmed()};
}
