#include "netconfig/arp_window_listing.h"

#include "network/arp_listing.h"
#include "platform/cp1252.h"

namespace {

constexpr int kAddressColumn = 20;

} // namespace

QString PadRight(const QString &text, int width)
{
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

QList<ArpWindowLine> ArpWindowEntries(const QByteArray &listing, const VendorPrefixes &prefixes)
{
    QList<ArpWindowLine> lines;
    for (const QByteArray &raw : listing.split('\n')) {
        const ArpListingLine line = ParseArpListingLine(Cp1252::toUnicode(raw));
        if (line.kind == ArpListingLine::Kind::End)
            break;
        if (line.kind != ArpListingLine::Kind::Entry)
            continue;
        lines.append({QStringLiteral("  ") + PadRight(line.ip, kAddressColumn) + line.mac,
                      prefixes.containedIn(line.mac)});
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
