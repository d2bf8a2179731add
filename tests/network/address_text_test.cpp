// Address texts as the network windows check and edit them.

#include "network/address_text.h"

#include <gtest/gtest.h>

namespace {

struct ShapeCase
{
    const char *name;
    const char *text;
    // The expected value is the dot count, plus 2 when two dots touch and plus 90 when the text
    // ends in a dot. The table bears this out: "192..168." has 3 dots, + 2 + 90 = 95, and
    // "192.168.0." gives 3 + 90 = 93.
    int shape;
};

void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class IpDotShapeTable : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(IpDotShapeTable, CountsDotsAndMarksBrokenShapes)
{
    EXPECT_EQ(IpDotShape(QString::fromLatin1(GetParam().text)), GetParam().shape);
    // Only a shape of exactly 3 counts as an address, so 94 and 5 are refused even though each has
    // at least three dots.
    EXPECT_EQ(hasAddressShape(QString::fromLatin1(GetParam().text)), GetParam().shape == 3);
}

INSTANTIATE_TEST_SUITE_P(Texts, IpDotShapeTable,
                         ::testing::Values(ShapeCase{"address", "192.168.0.5", 3},
                                           ShapeCase{"octetValuesNotChecked", "300.1.1.1", 3},
                                           ShapeCase{"trailingDot", "192.168.0.5.", 94},
                                           ShapeCase{"doubleDot", "192.168..5", 5},
                                           ShapeCase{"doubleDotAndTrailing", "192..168.", 95},
                                           ShapeCase{"prefixOnly", "192.168.0.", 93},
                                           ShapeCase{"twoDots", "10.0.1", 2},
                                           ShapeCase{"empty", "", 0},
                                           ShapeCase{"noDots", "abc", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

struct PairCase
{
    const char *name;
    const char *a;
    const char *b;
    bool same;
};

void PrintTo(const PairCase &c, std::ostream *os)
{
    *os << c.name;
}

class SameNetworkTable : public ::testing::TestWithParam<PairCase>
{
};

// The text of a up to and including its third dot must begin b, so "10.0.0." matches 10.0.0.5.
// When a has only two dots, or either text is empty, the result is false.
TEST_P(SameNetworkTable, ComparesUpToTheThirdDotOfTheFirst)
{
    const PairCase &c = GetParam();
    EXPECT_EQ(SameNetwork(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SameNetworkTable,
    ::testing::Values(PairCase{"sameNetwork", "192.168.0.10", "192.168.0.77", true},
                      PairCase{"otherNetwork", "192.168.0.10", "192.168.1.10", false},
                      PairCase{"prefixOfBOnly", "10.0.0.5", "10.0.0.", true},
                      PairCase{"bTooShort", "10.0.0.5", "10.0.0", false},
                      PairCase{"aWithTwoDots", "10.0.0", "10.0.0.5", false},
                      PairCase{"emptyA", "", "10.0.0.5", false},
                      PairCase{"emptyB", "10.0.0.5", "", false},
                      // Character comparison: 10.0.0 and 10.0.00 differ.
                      PairCase{"textNotNumbers", "10.0.0.1", "10.0.00.1", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NetworkPrefix, CutsAfterTheLastDot)
{
    // Everything after the last dot is cut off, and a leading blank is dropped as the second case
    // shows; text with no dot gives an empty string.
    EXPECT_EQ(NetworkPrefix("192.168.0.15"), "192.168.0.");
    EXPECT_EQ(NetworkPrefix(" 10.1.2.3"), "10.1.2.");
    EXPECT_EQ(NetworkPrefix("10.1.2."), "10.1.2.");
    EXPECT_EQ(NetworkPrefix("nodots"), "");
    EXPECT_EQ(NetworkPrefix(""), "");
}

struct MoveCase
{
    const char *name;
    const char *terminal;
    const char *pc;
    // std::nullopt means the move is refused.
    std::optional<QString> moved;
};

void PrintTo(const MoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class MoveToNetworkTable : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveToNetworkTable, KeepsTheHostPartOnThePcNetwork)
{
    const MoveCase &c = GetParam();
    // The host part after the terminal's third dot is cut to three characters and appended to the
    // PC's prefix, so "10.0.0.1234" keeps "123" and gives 192.168.0.123. A terminal with two dots
    // or a double dot, or an empty text on either side, is refused.
    EXPECT_EQ(MoveToNetwork(QString::fromLatin1(c.terminal), QString::fromLatin1(c.pc)), c.moved);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, MoveToNetworkTable,
    ::testing::Values(
        MoveCase{"otherNetwork", "10.0.0.77", "192.168.0.10", QString("192.168.0.77")},
        MoveCase{"trailingDotGivesPrefix", "10.0.0.", "192.168.0.10", QString("192.168.0.")},
        MoveCase{"hostPartCutToThree", "10.0.0.1234", "192.168.0.10", QString("192.168.0.123")},
        MoveCase{"twoDotsRefused", "10.0.77", "192.168.0.10", std::nullopt},
        MoveCase{"doubleDotRefused", "10..0.77", "192.168.0.10", std::nullopt},
        MoveCase{"emptyPcRefused", "10.0.0.77", "", std::nullopt},
        MoveCase{"emptyTerminalRefused", "", "192.168.0.10", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LocalAddressFor, PicksThePcAddressOnTheTerminalsNetwork)
{
    const QStringList locals{"10.0.0.5", "192.168.0.10", "", ""};
    // The PC address on the terminal's network wins. If none matches, or the text has no dot, the
    // first slot is used, and an empty list gives an empty string.
    EXPECT_EQ(LocalAddressFor("192.168.0.77", locals), "192.168.0.10");
    EXPECT_EQ(LocalAddressFor("10.0.0.9", locals), "10.0.0.5");
    EXPECT_EQ(LocalAddressFor("172.16.0.9", locals), "10.0.0.5") << "none matches: the first";
    EXPECT_EQ(LocalAddressFor("Interface:", locals), "10.0.0.5") << "no dot: the first";
    EXPECT_EQ(LocalAddressFor("10.0.0.9", {}), "");
}

} // namespace
