/*
 * Parses /proc/net/arp into entries holding the MAC as text and a permanent flag, and writes them
 * as a CRLF-terminated cp1252 listing. arpListing groups entries into one block per interface.
 * Each block is headed with the interface address, its hexadecimal index and a column header, then
 * one row per entry with address and MAC padded to 22 characters plus the type word. An empty list
 * gives a single message line instead.
 */
#include "platform/arp_listing_writer.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

constexpr unsigned kCompleteFlag = 0x02;
constexpr unsigned kPermanentFlag = 0x04;
constexpr int kColumnWidth = 22;

// Portuguese words of the listing, in cp1252.
const char kHeader[] = "  Endere\xE7o IP           Endere\xE7o f\xEDsico       Tipo\r\n";
const char kDynamic[] = "din\xE2mico";
const char kStatic[] = "est\xE1tico";
const char kEmpty[] = "Nenhuma entrada ARP encontrada.\r\n";

quint32 addressOrder(const QString &address)
{
    return QHostAddress(address).toIPv4Address();
}

QByteArray padded(const QString &text)
{
    // Pads to 22 characters but never truncates, so a longer value pushes the next column to the
    // right.
    return text.toLatin1().leftJustified(kColumnWidth, ' ');
}

} // namespace

QList<ArpEntry> parseProcNetArp(const QByteArray &text)
{
    // A MAC is kept only if it is six hex pairs joined by ':' or '-', and it is stored as written.
    static const QRegularExpression macShape(
        QStringLiteral("^[0-9A-Fa-f]{2}([:-][0-9A-Fa-f]{2}){5}$"));
    QList<ArpEntry> entries;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // IP address, HW type, Flags, HW address, Mask, Device
        if (fields.size() < 6)
            continue;
        bool ok = false;
        QByteArray flagText = fields[2];
        if (flagText.startsWith("0x") || flagText.startsWith("0X"))
            flagText = flagText.mid(2);
        const unsigned flags = flagText.toUInt(&ok, 16);
        // Lines whose flags have neither the complete (0x2) nor the permanent (0x4) bit are
        // dropped, and so is the header line, whose third word is not hexadecimal.
        if (!ok || (flags & (kCompleteFlag | kPermanentFlag)) == 0)
            continue;
        const QString address = QString::fromLatin1(fields[0]);
        QHostAddress parsed;
        if (!parsed.setAddress(address) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const QString mac = QString::fromLatin1(fields[3]);
        if (!macShape.match(mac).hasMatch())
            continue;
        entries.append(
            {address, mac, (flags & kPermanentFlag) != 0, QString::fromLatin1(fields[5])});
    }
    return entries;
}

QByteArray arpListing(const QList<ArpEntry> &entries, const QList<ArpInterface> &interfaces)
{
    if (entries.isEmpty())
        return kEmpty;

    // Devices the interface list does not know come last, by name.
    std::map<std::pair<quint64, QString>, QList<ArpEntry>> blocks;
    for (const ArpEntry &entry : entries) {
        const auto known = std::find_if(interfaces.begin(), interfaces.end(),
                                        [&](const auto &i) { return i.device == entry.device; });
        const quint64 order = known != interfaces.end() ? known->index : (quint64(1) << 32);
        blocks[{order, entry.device}].append(entry);
    }

    QByteArray listing;
    for (auto &[key, blockEntries] : blocks) {
        // A named copy: clang 14 cannot capture a structured binding.
        const auto &device = key.second;
        const auto known = std::find_if(interfaces.begin(), interfaces.end(),
                                        [&](const auto &i) { return i.device == device; });
        const QString address = known != interfaces.end() && !known->address.isEmpty()
                                    ? known->address
                                    : QStringLiteral("0.0.0.0");
        const unsigned index = known != interfaces.end() ? known->index : 0;
        listing += "\r\nInterface: " + address.toLatin1() + " --- 0x" +
                   QByteArray::number(index, 16) + "\r\n";
        listing += kHeader;
        std::stable_sort(blockEntries.begin(), blockEntries.end(),
                         [](const auto &a, const auto &b) {
                             return addressOrder(a.address) < addressOrder(b.address);
                         });
        for (const ArpEntry &entry : blockEntries) {
            // MACs are written in lower case with dashes: "02:A0:C1:D2:E1:23" becomes
            // "02-a0-c1-d2-e1-23".
            QString mac = entry.mac.toLower();
            mac.replace(QLatin1Char(':'), QLatin1Char('-'));
            listing += "  " + padded(entry.address) + padded(mac) +
                       (entry.permanent ? kStatic : kDynamic) + "\r\n";
        }
    }
    return listing;
}
