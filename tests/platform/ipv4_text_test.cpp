// The strict reading of IPv4 address texts shared by every socket address.

#include "platform/ipv4_text.h"

#include <gtest/gtest.h>

namespace {

// One table row: the gtest name, the text to parse, and the expected result, where std::nullopt
// means the text must be refused.
struct Ipv4Case
{
    const char *name;
    const char *text;
    std::optional<quint32> address;
};

// gtest calls this to print a failing row, so the report shows the row name rather than the
// struct's raw bytes.
void PrintTo(const Ipv4Case &c, std::ostream *os)
{
    *os << c.name;
}

class ParseIpv4Table : public ::testing::TestWithParam<Ipv4Case>
{
};

TEST_P(ParseIpv4Table, ReadsOnlyFourPlainDecimalOctets)
{
    EXPECT_EQ(parseIpv4(QString::fromLatin1(GetParam().text)), GetParam().address);
}

// The lambda names each case after its row, so row names must stay unique and be valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIpv4Table,
    ::testing::Values(Ipv4Case{"plain", "192.168.0.10", 0xC0A8000Au},
                      Ipv4Case{"zeroOctets", "0.0.0.0", 0u},
                      Ipv4Case{"limitedBroadcast", "255.255.255.255", 0xFFFFFFFFu},
                      Ipv4Case{"loopback", "127.0.0.10", 0x7F00000Au},
                      Ipv4Case{"leadingZeroIsNotOctal", "127.0.0.010", std::nullopt},
                      Ipv4Case{"doubleZero", "10.00.0.1", std::nullopt},
                      Ipv4Case{"octetAbove255", "300.1.1.1", std::nullopt},
                      Ipv4Case{"fourDigits", "1.1.1.1000", std::nullopt},
                      Ipv4Case{"threeOctets", "10.0.1", std::nullopt},
                      Ipv4Case{"fiveOctets", "10.0.0.1.5", std::nullopt},
                      Ipv4Case{"trailingDot", "192.168.0.5.", std::nullopt},
                      Ipv4Case{"emptyOctet", "192.168..5", std::nullopt},
                      Ipv4Case{"trailingText", "10.0.0.1x", std::nullopt},
                      Ipv4Case{"trailingBlank", "10.0.0.1 ", std::nullopt},
                      Ipv4Case{"leadingBlank", " 10.0.0.1", std::nullopt},
                      Ipv4Case{"sign", "10.0.0.+1", std::nullopt},
                      Ipv4Case{"hexadecimal", "0x7f.0.0.1", std::nullopt},
                      Ipv4Case{"singleNumber", "2130706433", std::nullopt},
                      Ipv4Case{"empty", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// An accepted text gives an empty string. A refused text gives the field label, the quoted text,
// CR LF and the Portuguese usage hint.
TEST(Ipv4FieldProblem, NamesTheFieldAndTheTextOnlyWhenRefused)
{
    EXPECT_TRUE(ipv4FieldProblem(QStringLiteral("IP Local"), QStringLiteral("10.0.0.8")).isEmpty());
    EXPECT_EQ(ipv4FieldProblem(QStringLiteral("IP Local"), QStringLiteral("127.0.0.010")),
              QStringLiteral("IP Local inválido: \"127.0.0.010\".\r\nUse quatro números de 0 a "
                             "255 separados por pontos, sem zeros à esquerda."));
}

} // namespace
