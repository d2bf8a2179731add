/*
 * Tests the text helpers in CodeReading. They read a typed terminator, build a code line from a
 * time stamp, an address and a sequence number, and add to a line the time since the previous
 * line. They also write and split error entries, match known codes without regard to letter case,
 * and step a cycle counter's text. Each helper is checked on fixed inputs against exact output
 * strings.
 */
#include "server/code_reading.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace CodeReading;

struct TerminatorCase
{
    const char *name;
    QString text;
    std::optional<char> terminator;
};

void PrintTo(const TerminatorCase &c, std::ostream *os)
{
    *os << c.name;
}

class TerminatorTable : public ::testing::TestWithParam<TerminatorCase>
{
};

TEST_P(TerminatorTable, FromTheTypedText)
{
    // Digits alone are read as a decimal code from 0 to 255, so "010" gives 10, which is '\n'. Any
    // other text gives its first character, with "ç" as the byte 0xE7. "256", "1a" and the empty
    // text give no terminator.
    EXPECT_EQ(terminatorFrom(GetParam().text), GetParam().terminator);
}

INSTANTIATE_TEST_SUITE_P(Texts, TerminatorTable,
                         ::testing::Values(TerminatorCase{"decimalCode", "13", '\r'},
                                           TerminatorCase{"decimalWithLeadingZero", "010", '\n'},
                                           TerminatorCase{"letterItself", "#", '#'},
                                           TerminatorCase{"firstCharacterOnly", "ab", 'a'},
                                           TerminatorCase{"accentedLetterAsCp1252", "ç", '\xe7'},
                                           TerminatorCase{"highestCode", "255", '\xff'},
                                           TerminatorCase{"codeOutOfRange", "256", std::nullopt},
                                           TerminatorCase{"digitThenLetters", "1a", std::nullopt},
                                           TerminatorCase{"empty", "", std::nullopt}),
                         [](const auto &info) { return std::string(info.param.name); });

// The 42 milliseconds are printed as "042".
const QDateTime kMorning(QDate(2026, 3, 4), QTime(9, 5, 7, 42));

TEST(CodeLine, StampAddressSequenceAndCodeWithItsTerminator)
{
    // Sequence 7 is padded to "007", while 1234 keeps all four digits. Two spaces come before the
    // code, and the terminator is kept.
    EXPECT_EQ(codeLine(kMorning, QStringLiteral("127.0.0.5"), 7, "123\r"),
              "[09:05:07:042] IP 127.0.0.5 Seq-007:  123\r");
    EXPECT_EQ(codeLine(kMorning, QStringLiteral("127.0.0.5"), 1234, "9#"),
              "[09:05:07:042] IP 127.0.0.5 Seq-1234:  9#");
}

struct ElapsedCase
{
    const char *name;
    QString previous;
    QString last;
    std::optional<QString> result;
};

void PrintTo(const ElapsedCase &c, std::ostream *os)
{
    *os << c.name;
}

class ElapsedTable : public ::testing::TestWithParam<ElapsedCase>
{
};

TEST_P(ElapsedTable, SinceThePreviousLine)
{
    EXPECT_EQ(withElapsed(GetParam().previous, GetParam().last), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ElapsedTable,
    ::testing::Values(
        ElapsedCase{"secondsAndMillis", "[09:05:07:042] IP a Seq-001:  1",
                    "[09:05:09:040] IP a Seq-002:  2",
                    "[09:05:09:040] IP a Seq-002:  2 - [00:00:01:998]"},
        ElapsedCase{"previousAlreadyTimed", "[09:05:07:042] IP a Seq-001:  1 - [00:00:01:000]",
                    "[10:06:08:043] x", "[10:06:08:043] x - [01:01:01:001]"},
        ElapsedCase{"overMidnight", "[23:59:59:900] x", "[00:00:00:100] y",
                    "[00:00:00:100] y - [00:00:00:200]"},
        ElapsedCase{"previousIsAConnectionLine", "127.0.0.5               02/01/26  03:04:05",
                    "[09:05:07:042] x", std::nullopt},
        ElapsedCase{"previousIsTheHeader", QStringLiteral("Endereço IP"), "[09:05:07:042] x",
                    std::nullopt},
        ElapsedCase{"impossibleTime", "[25:00:00:000] x", "[09:05:07:042] y", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ErrorEntry, DayMonthHourMinuteThenTheCode)
{
    const QString entry = errorEntry(kMorning, QStringLiteral("456"));
    // The entry is day/month, a dash, hour:minute, then ":- " and the code.
    EXPECT_EQ(entry, "04/03-09:05:- 456");
    EXPECT_EQ(entryCode(entry), "456");
    // Everything after the first ":- " is the code, even if it holds ":- " itself. Text without
    // that separator is returned whole.
    EXPECT_EQ(entryCode(QStringLiteral("04/03-09:05:- a:- b")), "a:- b");
    EXPECT_EQ(entryCode(QStringLiteral("loose")), "loose");
}

TEST(KnownCodes, LetterCaseDoesNotMatter)
{
    const QStringList known{QStringLiteral("AbC1")};
    EXPECT_TRUE(isKnown(known, QStringLiteral("abc1")));
    EXPECT_TRUE(isKnown(known, QStringLiteral("ABC1")));
    // Matching ignores letter case but must cover the whole code, so the prefix "abc" is not
    // known.
    EXPECT_FALSE(isKnown(known, QStringLiteral("abc")));
}

TEST(CycleText, NextNumber)
{
    // The number after "Ciclo:" goes up by one, from 3 to 4 and from 99 to 100. A text with no
    // number starts again at 1.
    EXPECT_EQ(nextCycleText(QStringLiteral("Ciclo:3")), "Ciclo:4");
    EXPECT_EQ(nextCycleText(QStringLiteral("Ciclo:99")), "Ciclo:100");
    EXPECT_EQ(nextCycleText(QStringLiteral("Ciclo:?")), "Ciclo:1");
}

} // namespace
