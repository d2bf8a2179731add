/*
 * Builds the memo lines for what a terminal sent. Every line starts with "IP <address>: ", which
 * prefix adds. ReceivedLine shows a chunk as cp1252 text, or by the code of its first byte when
 * that byte is a control key. HexDecLines gives one line per byte, PrinterReplyLine spells out a
 * reply byte by byte, and WithReceivedCount rewrites a counter inside an existing line.
 */
#include "server/display_lines.h"

#include "platform/cp1252.h"
#include "server/terminal_bytes.h"

using namespace TerminalBytes;

namespace {

QString prefix(const QString &address)
{
    return QStringLiteral("IP ") + address + QStringLiteral(": ");
}

} // namespace

QString ReceivedLine(const QString &address, const QByteArray &data)
{
    // Only the first byte is checked, so a chunk starting with CR shows as "chr(13)" and its
    // remaining bytes are not shown. Empty data gives the bare prefix.
    if (!data.isEmpty()) {
        const char first = data.at(0);
        if (first == kBs || first == kLf || first == kCr || first == kEsc || first == kDel)
            return prefix(address) + QStringLiteral("chr(%1)").arg(uchar(first));
    }
    return prefix(address) + Cp1252::toUnicode(data);
}

QStringList HexDecLines(const QString &address, const QByteArray &data)
{
    QStringList lines;
    lines.reserve(data.size());
    for (const char b : data) {
        const uchar value = uchar(b);
        // Byte 0x41 gives "[A] 41h - 65d". Both numbers are padded to at least two digits, so 255
        // gives "FFh - 255d".
        lines.append(prefix(address) + QLatin1Char('[') + Cp1252::toUnicode(QByteArray(1, b)) +
                     QStringLiteral("] ") +
                     QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper() +
                     QStringLiteral("h - ") +
                     QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) + QLatin1Char('d'));
    }
    return lines;
}

QString PrinterReplyLine(const QByteArray &data)
{
    QString line;
    for (const char b : data) {
        // Only uppercase ASCII letters are kept as they are. For example, the bytes 'O', 'K', 13
        // give "OK[13]".
        if (b >= 'A' && b <= 'Z')
            line += QLatin1Char(b);
        else
            line += QLatin1Char('[') + QString::number(uchar(b)) + QLatin1Char(']');
    }
    return line;
}

QString WithReceivedCount(const QString &line, const QString &tag, qsizetype count)
{
    // Only the first match of tag is used. For "TCP-IP: 12 bytes" with tag "TCP-IP:" and count 15,
    // start skips the blank, end stops at the next blank, and the result is "TCP-IP: 15 bytes".
    // When no digits follow, count is inserted after the blanks.
    const qsizetype at = line.indexOf(tag);
    if (at < 0)
        return line;
    qsizetype start = at + tag.size();
    while (start < line.size() && line.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype end = start;
    while (end < line.size() && line.at(end).isDigit())
        ++end;
    return line.left(start) + QString::number(count) + line.mid(end);
}
