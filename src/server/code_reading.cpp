/*
 * Builds and reads back the text lines of the code-reading check. codeLine stamps each received
 * code; withElapsed parses the stamps of two consecutive lines back out of their text to append
 * the interval between them; errorEntry and entryCode join and split error-list entries around
 * kEntrySeparator.
 */
#include "server/code_reading.h"

#include "platform/cp1252.h"
#include "platform/delphi_format.h"

#include <QRegularExpression>

namespace CodeReading {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr int kStampStart = 1;   // the stamp follows the opening '['
constexpr int kStampLength = 12; // hh:mm:ss:zzz

// Milliseconds since midnight of a "hh:mm:ss:zzz" stamp at the start of a line.
std::optional<qint64> stampOf(const QString &line)
{
    // The 12-character slice must match this shape exactly; the opening bracket itself is not
    // checked.
    static const QRegularExpression stamp(
        QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d):(\\d\\d\\d)$"));
    const QRegularExpressionMatch m = stamp.match(line.mid(kStampStart, kStampLength));
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    if (hours > 23 || minutes > 59 || seconds > 59)
        return std::nullopt;
    // "[08:05:03:120]" gives ((8*60+5)*60+3)*1000+120 = 29,103,120 ms.
    return ((hours * 60LL + minutes) * 60 + seconds) * 1000 + m.captured(4).toInt();
}

QString formatInterval(qint64 ms)
{
    // Adding the interval to midnight of a fixed day lets the time pattern print it; withElapsed
    // keeps it under one day, so the hours stay within 00-23.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return FormatDateTime(QStringLiteral("hh:mm:ss:zzz"), base.addMSecs(ms));
}

} // namespace

std::optional<char> terminatorFrom(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (!text.at(0).isDigit())
        return Cp1252::fromUnicode(text.at(0));
    // "13" gives the byte 13; "256" or "1.5" give nothing.
    bool ok = false;
    const uint code = text.toUInt(&ok);
    if (!ok || code > 255)
        return std::nullopt;
    return static_cast<char>(code);
}

QString codeLine(const QDateTime &now, const QString &address, int sequence,
                 const QByteArray &codeAndTerminator)
{
    // rightJustified pads but never truncates: 7 becomes "007", 1234 stays "1234".
    return QLatin1Char('[') + FormatDateTime(QStringLiteral("hh:mm:ss:zzz"), now) +
           QStringLiteral("] IP ") + address + QStringLiteral(" Seq-") +
           QString::number(sequence).rightJustified(3, QLatin1Char('0')) + QStringLiteral(":  ") +
           Cp1252::toUnicode(codeAndTerminator);
}

std::optional<QString> withElapsed(const QString &previous, const QString &last)
{
    const std::optional<qint64> from = stampOf(previous);
    const std::optional<qint64> to = stampOf(last);
    if (!from || !to)
        return std::nullopt;
    qint64 elapsed = *to - *from;
    // Previous 23:59:59:900 and last 00:00:00:100 give -86,399,800 + 86,400,000 = 200 ms.
    if (elapsed < 0)
        elapsed += kDayMs;
    return last + QStringLiteral(" - [") + formatInterval(elapsed) + QLatin1Char(']');
}

QString errorEntry(const QDateTime &now, const QString &code)
{
    return FormatDateTime(QStringLiteral("dd/mm-hh:mm"), now) + kEntrySeparator + code;
}

QString entryCode(const QString &entry)
{
    const qsizetype at = entry.indexOf(kEntrySeparator);
    return at < 0 ? entry : entry.mid(at + kEntrySeparator.size());
}

bool isKnown(const QStringList &knownCodes, const QString &code)
{
    return knownCodes.contains(code, Qt::CaseInsensitive);
}

QString nextCycleText(const QString &cycleText)
{
    // The label only ever holds "Ciclo:" and a number; anything else restarts
    // the count rather than stopping the reading.
    bool ok = false;
    // "Ciclo: 4" gives "Ciclo:5"; the idle label "Iniciar ciclo" does not parse and gives
    // "Ciclo:1".
    const int cycle = cycleText.mid(kCyclePrefix.size()).trimmed().toInt(&ok);
    return kCyclePrefix + QString::number(ok ? cycle + 1 : 1);
}

} // namespace CodeReading
