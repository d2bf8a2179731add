/*
 * Table-driven tests of FormatDateTime. Each PatternCase pairs a pattern and a fixed QDateTime
 * with the exact string expected, and one parameterized test runs every row. The first suite holds
 * patterns of the kind the program itself uses. The second covers the notation more widely:
 * single-letter forms, nn for minutes, how mm is read from context, upper case, day and month
 * names, whole-date codes, am/pm markers, quoting and the empty pattern.
 */
#include "platform/delphi_format.h"

#include <gtest/gtest.h>

namespace {

// Single-digit month, day, minute and second, so padding shows.
const QDateTime kAfternoon(QDate(2026, 3, 7), QTime(14, 5, 9, 45));
// Hour 0 shows hh padded to 00 and a 12-hour clock giving 12 AM, and 7 ms shows zzz padded to 007.
const QDateTime kMidnight(QDate(2026, 12, 31), QTime(0, 30, 0, 7));
// The last millisecond of a minute, so zzz gives 999 without rounding into the next second; hour 9
// shows h without padding.
const QDateTime kMorning(QDate(2031, 1, 1), QTime(9, 0, 59, 999));

} // namespace

struct PatternCase
{
    const char *name;
    QString pattern;
    QDateTime time;
    QString expected;
};

// Lets gtest print a failing case as its name and pattern rather than as raw bytes.
void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.name << " [" << c.pattern.toStdString() << "]";
}

class DelphiFormat : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(DelphiFormat, Formats)
{
    const auto &c = GetParam();
    // The whole string is compared, so stray or missing literal characters fail as well as wrong
    // fields.
    EXPECT_EQ(FormatDateTime(c.pattern, c.time), c.expected);
}

// The last argument turns each case name into the test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    DelphiProgramPatterns, DelphiFormat,
    ::testing::Values(
        PatternCase{"logDateTime", "dd/mm/yy  hh:mm:ss", kAfternoon, "07/03/26  14:05:09"},
        PatternCase{"shortDateTime", "dd/mm  hh:mm:ss", kAfternoon, "07/03  14:05:09"},
        PatternCase{"dayMonth", "dd/mm", kAfternoon, "07/03"},
        PatternCase{"time", "hh:mm:ss", kAfternoon, "14:05:09"},
        PatternCase{"timeMs", "hh:mm:ss:zzz", kAfternoon, "14:05:09:045"},
        PatternCase{"fileStamp", "ddmmyy_hhmm", kAfternoon, "070326_1405"},
        PatternCase{"templateStamp", "ddmm_hhmmsszzz", kAfternoon, "0703_140509045"},
        PatternCase{"doubleQuotedLiteral", "\"TM[%d]:\"ss:zzz", kAfternoon, "TM[%d]:09:045"},
        PatternCase{"singleQuotedLiteral", "'TP:'hh:mm:ss:zzz", kAfternoon, "TP:14:05:09:045"},
        PatternCase{"trailingLiteral", "dd/mm hh:mm:ss\" - Teste de Display       \"", kAfternoon,
                    "07/03 14:05:09 - Teste de Display       "},
        PatternCase{"dateDashTime", "dd/mm/yy - hh:mm", kAfternoon, "07/03/26 - 14:05"},
        PatternCase{"midnight", "dd/mm/yy  hh:mm:ss:zzz", kMidnight, "31/12/26  00:30:00:007"},
        PatternCase{"lastMsOfMinute", "hh:mm:ss:zzz", kMorning, "09:00:59:999"}),
    [](const auto &info) { return std::string(info.param.name); });

// Here mm is minutes only right after an hour, even with quoted text between, and when no mm has
// been used as minutes yet. In hh:mm:mm the second mm is therefore the month, 03. The expected
// names are Portuguese, and c drops the time part at exactly midnight.
INSTANTIATE_TEST_SUITE_P(
    DelphiNotation, DelphiFormat,
    ::testing::Values(
        PatternCase{"singleForms", "d/m/y h:n:s.z", kAfternoon, "7/3/26 14:5:9.45"},
        PatternCase{"fourDigitYear", "yyyy-mm-dd", kAfternoon, "2026-03-07"},
        PatternCase{"nnIsMinutes", "hh:nn", kAfternoon, "14:05"},
        PatternCase{"mmBeforeHourIsMonth", "mm hh", kAfternoon, "03 14"},
        PatternCase{"mmAfterLiteralAfterHourIsMinutes", "hh \"x\" mm", kAfternoon, "14 x 05"},
        PatternCase{"mmAfterMinutesIsMonth", "hh:mm:mm", kAfternoon, "14:05:03"},
        PatternCase{"upperCase", "DD/MM/YYYY HH:NN", kAfternoon, "07/03/2026 14:05"},
        PatternCase{"singleHourMorning", "h:nn", kMorning, "9:00"},
        PatternCase{"dayAndMonthNames", "ddd dddd mmm mmmm", kAfternoon,
                    QStringLiteral("sáb sábado mar março")},
        PatternCase{"shortDate", "ddddd", kAfternoon, "07/03/2026"},
        PatternCase{"longDate", "dddddd", kAfternoon, QStringLiteral("sábado, 7 de março de 2026")},
        PatternCase{"dateAndTime", "c", kAfternoon, "07/03/2026 14:05:09"},
        PatternCase{"dateOnlyAtMidnight", "c", QDateTime(QDate(2026, 3, 7), QTime(0, 0)),
                    "07/03/2026"},
        PatternCase{"shortAndLongTime", "t|tt", kAfternoon, "14:05|14:05:09"},
        PatternCase{"amPmAfternoon", "h:nn am/pm", kAfternoon, "2:05 pm"},
        PatternCase{"amPmMidnight", "hh:nn AM/PM", kMidnight, "12:30 AM"},
        PatternCase{"aPShort", "h A/P", kMorning, "9 A"},
        PatternCase{"quotedAmPmIsLiteral", "hh 'am/pm'", kAfternoon, "14 am/pm"},
        PatternCase{"unterminatedQuote", "hh'abc", kAfternoon, "14abc"},
        PatternCase{"lettersWithoutMeaningCopied", "hhQx", kAfternoon, "14Qx"},
        PatternCase{"emptyPattern", "", kAfternoon, ""}),
    [](const auto &info) { return std::string(info.param.name); });
