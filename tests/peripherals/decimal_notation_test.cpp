/*
 * Tests DecimalNotation, which turns bytes into text and back. decode replaces each <digits> group
 * with one byte and fails as a whole on anything else inside a group. encode writes bytes outside
 * 32 to 126 as such groups. Decode cases give nullopt where decoding must fail and are compared in
 * hex. A long-text test and a round trip over every byte but '<' follow.
 */
#include "peripherals/decimal_notation.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase
{
    const char *name;
    QByteArray text;
    std::optional<QByteArray> expected; // nullopt: the decoding fails
};

void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(DecodeTest, Decodes)
{
    const auto &c = GetParam();
    const auto decoded = DecimalNotation::decode(c.text);
    // Asserted first so the optional is dereferenced only when both sides hold a value.
    ASSERT_EQ(decoded.has_value(), c.expected.has_value());
    if (decoded) {
        EXPECT_EQ(decoded->toHex(' '), c.expected->toHex(' '));
    }
}

const QByteArray kClear("\x1b[H\x1b[J", 6);

// Group values wrap modulo 256: 283 gives 27, and 100000000000000000027 also gives 27 because 10
// to the 20th is a multiple of 256. A '<' with no closing '>' stays literal, and so does a '>'
// outside a group. A decoded 60 is a plain '<' that opens no group, so "<60>27>" gives "<27>".
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeTest,
    ::testing::Values(DecodeCase{"plain", "TESTE", QByteArray("TESTE")},
                      DecodeCase{"empty", "", QByteArray("")},
                      DecodeCase{"clearDisplay", "<27>[H<27>[J", kClear},
                      DecodeCase{"groupAlone", "<27>", QByteArray("\x1b")},
                      DecodeCase{"zeroByte", "a<0>b", QByteArray("a\0b", 3)},
                      DecodeCase{"highByte", "<255>", QByteArray("\xff")},
                      DecodeCase{"modulo256", "<283>", QByteArray("\x1b")},
                      DecodeCase{"leadingZeros", "<0065>", QByteArray("A")},
                      DecodeCase{"hugeNumberModulo", "<100000000000000000027>", QByteArray("\x1b")},
                      DecodeCase{"emptyGroupRemoved", "a<>b", QByteArray("ab")},
                      DecodeCase{"noClosingKeepsRest", "<65", QByteArray("<65")},
                      DecodeCase{"noClosingAfterGroup", "<27>x<65", QByteArray("\x1bx<65")},
                      DecodeCase{"letterInGroupFails", "<1b>", std::nullopt},
                      DecodeCase{"signInGroupFails", "<-5>", std::nullopt},
                      DecodeCase{"blankInGroupFails", "< 27>", std::nullopt},
                      DecodeCase{"failureAfterGoodGroup", "<27>[H<x>", std::nullopt},
                      DecodeCase{"nestedOpeningFails", "<<27>", std::nullopt},
                      DecodeCase{"strayClosingBeforeGroup", "a>b<27>", QByteArray("a>b\x1b")},
                      DecodeCase{"decodedBracketIsLiteral", "<60>27>", QByteArray("<27>")},
                      DecodeCase{"decodedBracketThenGroup", "<60><27>", QByteArray("<\x1b")},
                      DecodeCase{"portEnvelope", "<27>[?24l<27>[5iABC<27>[4i",
                                 QByteArray("\x1b[?24l\x1b[5iABC\x1b[4i")}),
    [](const auto &info) { return std::string(info.param.name); });

// Padding of 300 characters on each side shows no 255-character limit applies.
TEST(DecimalNotationTest, DecodesTextsLongerThan255Characters)
{
    const QByteArray padding(300, 'x');
    const auto decoded = DecimalNotation::decode(padding + "<27>[H" + padding + "<13><10>");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, padding + "\x1b[H" + padding + "\r\n");
}

struct EncodeCase
{
    const char *name;
    QByteArray bytes;
    QByteArray expected;
};

void PrintTo(const EncodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class EncodeTest : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(EncodeTest, Encodes)
{
    EXPECT_EQ(DecimalNotation::encode(GetParam().bytes), GetParam().expected);
}

// The boundaries case shows that 31 and 127 are encoded while 32 and 126 stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Bytes, EncodeTest,
    ::testing::Values(EncodeCase{"printableUnchanged", "Teste ~ 123", "Teste ~ 123"},
                      EncodeCase{"openPort", "\x1b[5i", "<27>[5i"},
                      EncodeCase{"crLf", "\r\n", "<13><10>"},
                      EncodeCase{"zeroByte", QByteArray("\0", 1), "<0>"},
                      EncodeCase{"boundaries", QByteArray("\x1f\x20\x7e\x7f"), "<31> ~<127>"},
                      EncodeCase{"highBytes", "\x80\xff", "<128><255>"},
                      EncodeCase{"empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DecimalNotationTest, EncodeThenDecodeRestoresEveryByteButTheOpeningBracket)
{
    // A literal '<' followed later by '>' would read as a group, so the command
    // file cannot carry it; every other byte value survives the round trip.
    QByteArray all;
    // '<' is printable, so encode leaves it bare, and decode would start a group at it.
    for (int b = 0; b < 256; ++b) {
        if (b != '<')
            all.append(char(b));
    }
    const auto decoded = DecimalNotation::decode(DecimalNotation::encode(all));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->toHex(), all.toHex());
}

} // namespace
