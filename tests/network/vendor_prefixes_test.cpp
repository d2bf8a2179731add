/*
 * Checks that VendorPrefixes::parse accepts a comma-separated text only when it holds exactly five
 * hex prefixes, three of nine digits followed by two of six, and that it trims blanks around each
 * one and upper-cases letters. It also checks the defaults a default-constructed VendorPrefixes
 * holds and its two lookups: indexContainedIn finds a prefix anywhere in a twelve-digit MAC, while
 * indexStarting matches only at the MAC's start.
 */
#include "network/vendor_prefixes.h"

#include <gtest/gtest.h>

namespace {

// One text given to parse, whether it must be accepted and, if so, the list it must yield.
struct ParseCase
{
    const char *name;
    const char *text;
    bool accepted;
    QStringList expected; // when accepted
};

// Lets gtest print a failing case by its name.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class VendorPrefixesParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(VendorPrefixesParse, AcceptsOnlyFiveWellFormedPrefixes)
{
    const ParseCase &c = GetParam();
    const auto parsed = VendorPrefixes::parse(QString::fromUtf8(c.text));
    // ASSERT stops the test on a mismatch, so parsed is dereferenced only when it holds a value.
    ASSERT_EQ(parsed.has_value(), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(parsed->list(), c.expected);
    }
}

// The five prefixes in the form parse returns them: upper case, no blanks, blocks before OUIs.
const QStringList kEntered{"001122334", "001122335", "001122336", "A1B2C3", "D4E5F6"};

INSTANTIATE_TEST_SUITE_P(
    Texts, VendorPrefixesParse,
    ::testing::Values(
        ParseCase{"plain", "001122334,001122335,001122336,A1B2C3,D4E5F6", true, kEntered},
        ParseCase{"blanksAndLowerCase", " 001122334 , 001122335,001122336 ,a1b2c3,d4e5f6 ", true,
                  kEntered},
        ParseCase{"empty", "", false, {}},
        ParseCase{"four", "001122334,001122335,001122336,A1B2C3", false, {}},
        ParseCase{"six", "001122334,001122335,001122336,A1B2C3,D4E5F6,D4E5F7", false, {}},
        ParseCase{"shortBlock", "00112233,001122335,001122336,A1B2C3,D4E5F6", false, {}},
        ParseCase{"longOui", "001122334,001122335,001122336,A1B2C3D,D4E5F6", false, {}},
        ParseCase{"ouiFirst", "A1B2C3,001122334,001122335,001122336,D4E5F6", false, {}},
        ParseCase{"notHex", "00112233G,001122335,001122336,A1B2C3,D4E5F6", false, {}},
        ParseCase{"separators", "00-11-22-3,001122335,001122336,A1B2C3,D4E5F6", false, {}},
        ParseCase{"emptyItem", "001122334,,001122336,A1B2C3,D4E5F6", false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VendorPrefixes, DefaultsAreLocallyAdministeredBlocksThenOuis)
{
    const VendorPrefixes defaults;
    ASSERT_EQ(defaults.list().size(), VendorPrefixes::kCount);
    EXPECT_EQ(defaults.fourth(), QStringLiteral("02B4E6"));
    for (int i = 0; i < VendorPrefixes::kCount; ++i) {
        const QString &prefix = defaults.list().at(i);
        // Blocks take the first three places with nine digits and OUIs the last two with six.
        EXPECT_EQ(prefix.size(), i < 3 ? 9 : 6) << prefix.toStdString();
        // Bit 1 of the first octet set: a locally administered address, so no
        // real maker's range is claimed.
        EXPECT_TRUE(prefix.left(2).toInt(nullptr, 16) & 0x02) << prefix.toStdString();
    }
}

TEST(VendorPrefixes, FirstPrefixFoundAnywhereInTheMacDecides)
{
    const VendorPrefixes prefixes;
    // Both lookups return the list index of the first prefix that matches, or -1 when none does.
    EXPECT_EQ(prefixes.indexContainedIn(QStringLiteral("02A0C1D2E123")), 0);
    EXPECT_EQ(prefixes.indexContainedIn(QStringLiteral("AA02B4E64455")), 3); // in the middle
    EXPECT_EQ(prefixes.indexContainedIn(QStringLiteral("001A2B3C4D5E")), -1);
    // Containment is not enough for the colouring rule: that one reads the start.
    EXPECT_EQ(prefixes.indexStarting(QStringLiteral("AA02B4E64455")), -1);
    // 06C8F0000000 begins with the fifth default, so the starting match gives index 4.
    EXPECT_EQ(prefixes.indexStarting(QStringLiteral("06C8F0000000")), 4);
}

} // namespace
