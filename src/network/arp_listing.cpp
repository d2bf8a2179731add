#include "network/arp_listing.h"

namespace {

// Trims blanks and control characters at both ends, as the listing's readers
// always have.
QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Upper-cases the letters a-z only; the rest of the text is kept.
QString upperAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return text;
}

constexpr qsizetype kIpWidth = 16;
constexpr qsizetype kMacStart = 21; // position 22, counted from 1
constexpr qsizetype kMacWidth = 18;

} // namespace

ArpListingLine ParseArpListingLine(const QString &rawLine)
{
    ArpListingLine result;
    const QString line = trimControls(rawLine);
    if (line.isEmpty() || line.contains(QLatin1String("Interface")) ||
        line.contains(QLatin1String("Endere")))
        return result;
    if (line == QLatin1String("--end--")) {
        result.kind = ArpListingLine::Kind::End;
        return result;
    }
    if (line.contains(QLatin1String("Nenhuma entrada")))
        return result;

    result.kind = ArpListingLine::Kind::Entry;
    result.ip = line.left(kIpWidth).trimmed();
    result.mac = upperAscii(line.mid(kMacStart, kMacWidth).trimmed()).remove(QLatin1Char('-'));
    return result;
}
