/*
 * Turns a logo file's text into bytes by splitting it into lines and reading two hexadecimal
 * digits at every third column of each line. It also keeps the file's path in the settings file.
 * The parse stops at the first line or number it cannot read and keeps what came before.
 */
#include "tcpconfig/logo_file.h"

#include "platform/ini_profile.h"

#include <QFile>
#include <QList>
#include <optional>

namespace LogoFile {

namespace {

// Numbers start every kStep columns, at columns 0, 3, 6, 9, 12 and 15 of each line, and the
// separators are never checked, so a line needs at least 17 characters.
constexpr int kDigits = 2;
// Two digits and the separator after them.
constexpr int kStep = kDigits + 1;

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// The two-digit number at the given position of a line.
std::optional<char> hexValue(const QByteArray &line, qsizetype at)
{
    // Two characters must remain at the position; for example, "3F" gives 3 * 16 + 15 = 63.
    if (at + kDigits > line.size())
        return std::nullopt;
    const std::optional<int> high = hexDigit(line.at(at));
    const std::optional<int> low = hexDigit(line.at(at + 1));
    if (!high || !low)
        return std::nullopt;
    return char(*high * 16 + *low);
}

// Splits at CR LF, LF or a lone CR; a text ending in a line end has no empty
// line after it.
QList<QByteArray> lines(const QByteArray &text)
{
    QList<QByteArray> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        result.append(text.mid(start, i - start));
        // CR followed by LF counts as one line end, so "a\r\n\r\nb" gives "a", "", "b"; the empty
        // middle line later fails to parse.
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end is a line of its own.
    if (start < text.size())
        result.append(text.mid(start));
    return result;
}

} // namespace

Values parse(const QByteArray &text)
{
    Values values;
    const QList<QByteArray> all = lines(text);
    for (int line = 0; line < kLines; ++line) {
        if (line >= all.size())
            return values;
        for (int n = 0; n < kValuesPerLine; ++n) {
            const std::optional<char> value = hexValue(all.at(line), qsizetype(n) * kStep);
            if (!value)
                return values;
            values.bytes.append(*value);
        }
    }
    // Only reached after all 40 lines of 6 numbers, 240 bytes in all.
    values.complete = true;
    return values;
}

Values read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty, incomplete values, as an empty text would.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

QString readPath(const IniProfile &settings)
{
    return settings.readString(kSection, kPathKey, kDefaultPath);
}

bool writePath(IniProfile &settings, const QString &path)
{
    return settings.writeString(kSection, kPathKey, path);
}

} // namespace LogoFile
