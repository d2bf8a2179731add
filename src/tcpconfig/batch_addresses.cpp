/*
 * Turns a typed list or a CSV file into IPv4 addresses. Both parsers split their input into
 * entries and pass each one to addEntry. addEntry expands a single address or a range into the
 * shared list and skips duplicates. The first entry that fails stops parsing and is stored as the
 * error, and the addresses gathered before it stay in the list.
 */
#include "tcpconfig/batch_addresses.h"

#include "platform/cp1252.h"

#include <QRegularExpression>
#include <optional>

namespace {

std::optional<quint32> ipv4(const QString &text)
{
    // Four dotted numbers only: QHostAddress would also take "10.1" or a number.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    QHostAddress address;
    if (!dotted.match(text).hasMatch() || !address.setAddress(text) ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    // The value is in host byte order, so neighbouring addresses are consecutive integers and the
    // range loop below can count through them.
    return address.toIPv4Address();
}

// One address, or a range whose end is a whole address or the last number only.
bool addEntry(const QString &entry, TerminalList &list)
{
    const qsizetype dash = entry.indexOf(QLatin1Char('-'));
    const auto first = ipv4(dash < 0 ? entry : entry.left(dash));
    if (!first)
        return false;
    quint32 last = *first;
    if (dash >= 0) {
        const QString end = entry.mid(dash + 1);
        if (const auto whole = ipv4(end)) {
            last = *whole;
        } else {
            bool ok = false;
            const uint number = end.toUInt(&ok);
            if (!ok || number > 255)
                return false;
            last = (*first & 0xFFFFFF00u) | number;
        }
        if (last < *first || last - *first >= quint32(kMaxBatchTerminals))
            return false;
    }
    for (quint64 value = *first; value <= last; ++value) {
        const QHostAddress address(static_cast<quint32>(value));
        if (!list.addresses.contains(address))
            list.addresses << address;
    }
    // Duplicates do not count, but the limit applies to the whole list built so far, across all
    // entries.
    return list.addresses.size() <= kMaxBatchTerminals;
}

} // namespace

TerminalList ParseTerminalList(const QString &text)
{
    TerminalList list;
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    for (const QString &entry : text.split(separators, Qt::SkipEmptyParts)) {
        if (!addEntry(entry, list)) {
            list.error = entry;
            return list;
        }
    }
    return list;
}

TerminalList ParseTerminalCsv(const QByteArray &csv)
{
    TerminalList list;
    static const QRegularExpression separators(QStringLiteral("[,;\\t]"));
    bool first = true;
    for (const QString &line : Cp1252::toUnicode(csv).split(QRegularExpression("\\r?\\n"))) {
        QString cell = line.section(separators, 0, 0).trimmed();
        cell.remove(QLatin1Char('"'));
        // Only the first non-empty cell can be a heading, and only when it does not start with a
        // digit; first stays true through leading blank lines.
        const bool heading = first && !cell.isEmpty() && !cell.front().isDigit();
        first = first && cell.isEmpty();
        if (cell.isEmpty() || heading)
            continue;
        if (!addEntry(cell, list)) {
            list.error = cell;
            return list;
        }
    }
    return list;
}
