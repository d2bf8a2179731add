/*
 * Turns a received fingerprint template into text. minutiaeTable reads the minutia count from byte
 * 27 and the six-byte minutiae that start at byte 28, and hexDump lists the raw bytes. statusText
 * and fileName put a time onto a status line and onto a save name. The functions share no state
 * and can be called in any order.
 */
#include "peripherals/fmr_template.h"

#include "platform/delphi_format.h"

namespace FmrTemplate {

namespace {

constexpr int kCountOffset = 27;
constexpr int kFirstMinutia = 28;
constexpr int kMinutiaSize = 6;
// One angle unit is 1.40625 degrees, and the product is truncated: a stored 128 gives 180, and 255
// gives 358.59375, shown as 358.
constexpr double kDegreesPerUnit = 1.40625; // 360 / 256
constexpr int kBytesPerLine = 10;

QString padded(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}

QString blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

} // namespace

QString minutiaeTable(const QByteArray &record)
{
    if (!record.startsWith("FMR"))
        return kInvalidFormat;
    QString table = QStringLiteral("Minutiae      Tipo     X       Y    Ângulo    Qualidade\r\n");
    // A record of 27 bytes or fewer has no count byte, so only the heading line comes back.
    if (record.size() <= kCountOffset)
        return table;
    const int count = quint8(record.at(kCountOffset));
    const auto byteAt = [&record](qsizetype i) { return int(quint8(record.at(i))); };
    for (int k = 1; k <= count; ++k) {
        // Minutia k starts at 28 + 6(k-1). The loop stops at the first minutia that would run past
        // the record's end.
        const qsizetype at = kFirstMinutia + qsizetype(k - 1) * kMinutiaSize;
        if (at + kMinutiaSize > record.size())
            break;
        // The top two bits of the first byte are the type. Its low six bits and the next byte form
        // a 14-bit X, so the bytes 0x41 0x2C give type 1 and X = 0x012C = 300. Y is built the same
        // way from the next two bytes.
        const int type = byteAt(at) >> 6;
        const int x = ((byteAt(at) & 0x3F) << 8) | byteAt(at + 1);
        const int y = ((byteAt(at + 2) & 0x3F) << 8) | byteAt(at + 3);
        const int angle = int(byteAt(at + 4) * kDegreesPerUnit);
        const int quality = byteAt(at + 5);
        // padded only sets a minimum width, so a coordinate with more than three digits widens its
        // column and shifts the rest of the line.
        table += blanks(3) + padded(k, 2) + blanks(15) + QString::number(type) + blanks(5) +
                 padded(x, 3) + blanks(4) + padded(y, 3) + blanks(4) + padded(angle, 3) +
                 blanks(9) + padded(quality, 3) + QStringLiteral("\r\n");
    }
    return table;
}

QString hexDump(const QByteArray &bytes)
{
    QString dump;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QString hex =
            QStringLiteral("%1").arg(quint8(bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
        // Each two-digit byte is right-justified to four characters, so the byte 0x0A appears as
        // two blanks followed by 0A.
        dump += hex.rightJustified(4);
        if ((i + 1) % kBytesPerLine == 0)
            dump += QStringLiteral("\r\n");
    }
    return dump;
}

QString statusText(const QDateTime &time, qsizetype length)
{
    return FormatDateTime(QStringLiteral("\"TP:\"hh:mm:ss:zzz"), time) + QStringLiteral(" - ") +
           QStringLiteral("%1 bytes").arg(length);
}

QString fileName(const QString &address, const QDateTime &time)
{
    QString ip = address;
    ip.replace(QLatin1Char('.'), QLatin1Char('_'));
    return ip + QLatin1Char('_') + FormatDateTime(QStringLiteral("ddmm_hhmmsszzz"), time) +
           QStringLiteral(".dat");
}

} // namespace FmrTemplate
