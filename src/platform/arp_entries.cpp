/*
 * Turns /proc/net/arp text into ArpEntry values and sorts them for listing. parseProcNetArp keeps
 * complete or permanent IPv4 lines whose MAC parseMac accepts, and inListingOrder orders them by
 * interface index, then by numeric address.
 */
#include "platform/arp_entries.h"

#include <QHostAddress>
#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr unsigned kCompleteFlag = 0x02;
constexpr unsigned kPermanentFlag = 0x04;
// Devices the interface list does not know sort after every real index.
constexpr quint64 kUnknownDevice = quint64(1) << 32;

quint32 addressOrder(const QString &address)
{
    return QHostAddress(address).toIPv4Address();
}

} // namespace

QString ArpEntry::macDigits() const
{
    QString digits;
    for (const quint8 byte : mac)
        digits += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return digits.toUpper();
}

std::optional<std::array<quint8, 6>> parseMac(const QString &text)
{
    // Six pairs, each separator ':' or '-'.
    if (text.size() != 17)
        return std::nullopt;
    std::array<quint8, 6> mac{};
    for (int i = 0; i < 6; ++i) {
        // Separators sit at positions 2, 5, 8, 11 and 14 (i * 3 - 1) and pair i starts at i * 3;
        // any non-hex character in a pair rejects the whole text before conversion.
        if (i > 0 && text.at(i * 3 - 1) != QLatin1Char(':') &&
            text.at(i * 3 - 1) != QLatin1Char('-'))
            return std::nullopt;
        bool ok = false;
        const QStringView pair = QStringView(text).mid(i * 3, 2);
        if (!std::all_of(pair.begin(), pair.end(), [](QChar c) { return isxdigit(c.unicode()); }))
            return std::nullopt;
        mac[i] = quint8(pair.toUInt(&ok, 16));
        if (!ok)
            return std::nullopt;
    }
    return mac;
}

QList<ArpEntry> parseProcNetArp(const QByteArray &text)
{
    QList<ArpEntry> entries;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // IP address, HW type, Flags, HW address, Mask, Device
        if (fields.size() < 6)
            continue;
        bool ok = false;
        // The header line drops out here, because its third word, "HW", is not hexadecimal. Flags
        // 0x2 give a Dynamic entry, 0x4 or 0x6 a Static one, and 0x0 is dropped.
        QByteArray flagText = fields[2];
        if (flagText.startsWith("0x") || flagText.startsWith("0X"))
            flagText = flagText.mid(2);
        const unsigned flags = flagText.toUInt(&ok, 16);
        if (!ok || (flags & (kCompleteFlag | kPermanentFlag)) == 0)
            continue;
        const QString address = QString::fromLatin1(fields[0]);
        QHostAddress parsed;
        if (!parsed.setAddress(address) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const auto mac = parseMac(QString::fromLatin1(fields[3]));
        if (!mac)
            continue;
        entries.append(
            {address, *mac, QString::fromLatin1(fields[5]),
             (flags & kPermanentFlag) != 0 ? ArpEntry::Type::Static : ArpEntry::Type::Dynamic});
    }
    return entries;
}

QList<ArpEntry> inListingOrder(QList<ArpEntry> entries, const QList<ArpInterface> &interfaces)
{
    const auto groupOf = [&interfaces](const ArpEntry &entry) {
        const auto known =
            std::find_if(interfaces.begin(), interfaces.end(),
                         [&](const ArpInterface &i) { return i.device == entry.device; });
        const quint64 order = known != interfaces.end() ? known->index : kUnknownDevice;
        return std::pair<quint64, QString>(order, entry.device);
    };
    std::stable_sort(entries.begin(), entries.end(), [&](const ArpEntry &a, const ArpEntry &b) {
        const auto groupA = groupOf(a);
        const auto groupB = groupOf(b);
        if (groupA != groupB)
            return groupA < groupB;
        return addressOrder(a.address) < addressOrder(b.address);
    });
    return entries;
}
