/*
 * Renders Delphi-style date and time patterns in one left-to-right scan in FormatDateTime. At each
 * position it copies quoted text, expands an am/pm marker, or takes a run of one repeated
 * character and, when that character is a letter, switches on its upper-case form, with the run's
 * length choosing the variant. lastToken carries state from run to run so that m directly after h
 * becomes minutes, and twelveHourClockAfter looks ahead from each hour run for a marker. The
 * helpers pad numbers and build the Brazilian short date and times.
 */
#include "platform/delphi_format.h"

#include <array>

namespace {

// Names follow the Brazilian regional settings the program's users run with.
constexpr std::array<const char16_t *, 7> kShortDays = {u"dom", u"seg", u"ter", u"qua",
                                                        u"qui", u"sex", u"sáb"};
constexpr std::array<const char16_t *, 7> kLongDays = {
    u"domingo",      u"segunda-feira", u"terça-feira", u"quarta-feira",
    u"quinta-feira", u"sexta-feira",   u"sábado"};
constexpr std::array<const char16_t *, 12> kShortMonths = {
    u"jan", u"fev", u"mar", u"abr", u"mai", u"jun", u"jul", u"ago", u"set", u"out", u"nov", u"dez"};
constexpr std::array<const char16_t *, 12> kLongMonths = {
    u"janeiro", u"fevereiro", u"março",    u"abril",   u"maio",     u"junho",
    u"julho",   u"agosto",    u"setembro", u"outubro", u"novembro", u"dezembro"};

// Zero-padded to at least width digits; wider values are not cut, so number(2026, 2) is "2026".
QString number(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// dd/mm/yyyy, e.g. 2 January 2026 gives "02/01/2026".
QString shortDate(QDate date)
{
    return number(date.day(), 2) + u'/' + number(date.month(), 2) + u'/' + number(date.year(), 4);
}

QString shortTime(QTime time)
{
    return number(time.hour(), 2) + u':' + number(time.minute(), 2);
}

QString longTime(QTime time)
{
    return shortTime(time) + u':' + number(time.second(), 2);
}

bool startsWithNoCase(const QString &text, qsizetype at, QLatin1StringView what)
{
    return QStringView(text).mid(at).startsWith(what, Qt::CaseInsensitive);
}

// Length of an am/pm marker at this position, 0 when there is none.
qsizetype ampmLength(const QString &pattern, qsizetype at)
{
    if (startsWithNoCase(pattern, at, QLatin1StringView("am/pm")))
        return 5;
    if (startsWithNoCase(pattern, at, QLatin1StringView("ampm")))
        return 4;
    if (startsWithNoCase(pattern, at, QLatin1StringView("a/p")))
        return 3;
    return 0;
}

// Hours are shown on a 12-hour clock when an am/pm marker follows anywhere
// later in the pattern (quoted text excluded).
bool twelveHourClockAfter(const QString &pattern, qsizetype from)
{
    for (qsizetype i = from; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"' || c == u'\'') {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // An unclosed quote makes the rest of the pattern literal, so no marker can follow it.
            if (end < 0)
                return false;
            i = end;
        } else if (ampmLength(pattern, i) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

QString FormatDateTime(const QString &pattern, const QDateTime &time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    QString out;
    QChar lastToken; // the last letter handled, upper case; m after h is minutes
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'"' || c == u'\'') {
            // Literal text up to the matching quote (or the end of the pattern).
            qsizetype end = pattern.indexOf(c, i + 1);
            // Unclosed quote: the rest of the pattern is literal and the loop ends.
            if (end < 0)
                end = pattern.size();
            out += QStringView(pattern).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // Markers are checked before letter runs, so the 'a' of am/pm is never copied as a plain
        // letter.
        if (const qsizetype len = ampmLength(pattern, i); len > 0) {
            const bool pm = clock.hour() >= 12;
            const QString marker = pattern.mid(i, len);
            if (len == 3) // a/p and am/pm keep the case the pattern gives
                out += pm ? marker.at(2) : marker.at(0);
            else if (len == 5)
                out += pm ? marker.mid(3, 2) : marker.left(2);
            else
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            // Setting the token to A breaks an h…m pair, so in "hh am/pm mm" the mm gives months.
            lastToken = u'A';
            i += len;
            continue;
        }
        // A run is one exact character repeated, so "yyyy" counts 4, while "dD" is two runs of 1.
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern.at(i + count) == c)
            ++count;
        QChar token = c.toUpper();
        // Non-letters, accented letters included, are copied and leave lastToken unchanged, so
        // "hh:mm" still gives minutes.
        if (token.unicode() < u'A' || token.unicode() > u'Z') {
            out += QStringView(pattern).mid(i, count);
            i += count;
            continue;
        }
        if (token == u'M' && lastToken == u'H')
            token = u'N';
        lastToken = token;
        switch (token.unicode()) {
        case u'Y':
            // Up to two y's give the last two digits (2026 gives 26); three or more give all four.
            out += count <= 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
            break;
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday); % 7 turns Sunday into 0, the index of
        // domingo. Six or more d's give e.g. "sexta-feira, 2 de janeiro de 2026".
        case u'D':
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += number(date.day(), 2);
            else if (count == 3)
                out += QString::fromUtf16(kShortDays[date.dayOfWeek() % 7]);
            else if (count == 4)
                out += QString::fromUtf16(kLongDays[date.dayOfWeek() % 7]);
            else if (count == 5)
                out += shortDate(date);
            else
                out += QString::fromUtf16(kLongDays[date.dayOfWeek() % 7]) + QStringLiteral(", ") +
                       QString::number(date.day()) + QStringLiteral(" de ") +
                       QString::fromUtf16(kLongMonths[date.month() - 1]) + QStringLiteral(" de ") +
                       number(date.year(), 4);
            break;
        case u'M':
            // Four or more m's give the full month name.
            if (count == 1)
                out += QString::number(date.month());
            else if (count == 2)
                out += number(date.month(), 2);
            else if (count == 3)
                out += QString::fromUtf16(kShortMonths[date.month() - 1]);
            else
                out += QString::fromUtf16(kLongMonths[date.month() - 1]);
            break;
        case u'H': {
            int hour = clock.hour();
            // With "h:nn am/pm", 15:05 gives "3:05 PM", and hour 0 shows as 12.
            if (twelveHourClockAfter(pattern, i + count)) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : number(hour, 2);
            break;
        }
        case u'N':
            out += count == 1 ? QString::number(clock.minute()) : number(clock.minute(), 2);
            break;
        case u'S':
            out += count == 1 ? QString::number(clock.second()) : number(clock.second(), 2);
            break;
        case u'Z':
            // A single z gives 0 to 999 unpadded; two or more give three digits, e.g. "007".
            out += count == 1 ? QString::number(clock.msec()) : number(clock.msec(), 3);
            break;
        case u'T':
            out += count == 1 ? shortTime(clock) : longTime(clock);
            break;
        case u'C':
            out += shortDate(date);
            // At midnight only the date is shown.
            if (clock != QTime(0, 0))
                out += u' ' + longTime(clock);
            break;
        default:
            // Letters without a meaning are copied, as the original notation does.
            out += QStringView(pattern).mid(i, count);
            break;
        }
        i += count;
    }
    return out;
}
