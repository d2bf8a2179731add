/*
 * Tests ClassifyMac, which sorts a MAC text against a prefix set into kMacInRange, kMacBlank when
 * the prefix is followed only by zeros, or kMacForeign. Only exactly twelve upper-case hex digits
 * that begin with a prefix qualify. Prefixes may be nine or six digits long, and markers such as
 * "MAC.DESC" are foreign.
 */
#include "network/classify_mac.h"
#include "network/vendor_prefixes.h"

#include <gtest/gtest.h>

namespace {

struct MacCase
{
    const char *name;
    const char *text;
    int expected;
};

void PrintTo(const MacCase &c, std::ostream *os)
{
    *os << c.name << " " << c.text;
}

class ClassifyMacTable : public ::testing::TestWithParam<MacCase>
{
};

TEST_P(ClassifyMacTable, ClassifiesAgainstTheDefaultRanges)
{
    // VendorPrefixes() supplies the built-in ranges, with a nine-digit block and a six-digit OUI.
    EXPECT_EQ(ClassifyMac(QString::fromLatin1(GetParam().text), VendorPrefixes()),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClassifyMacTable,
    ::testing::Values(MacCase{"empty", "", kMacForeign},
                      MacCase{"notDescribed", "MAC.DESC", kMacForeign},
                      MacCase{"listingFailed", "FALHA.ARP", kMacForeign},
                      MacCase{"otherMaker", "001A2B3C4D5E", kMacForeign},
                      MacCase{"blockFollowedByZeros", "02A0C1D2E000", kMacBlank},
                      MacCase{"blockFollowedByOtherDigits", "02A0C1D2E123", kMacInRange},
                      MacCase{"blockTop", "02A0C1D2EFFF", kMacInRange},
                      MacCase{"secondBlockZeros", "02A0C1D2F000", kMacBlank},
                      MacCase{"ouiFollowedByZeros", "06C8F0000000", kMacBlank},
                      MacCase{"ouiInRange", "02B4E6123456", kMacInRange},
                      MacCase{"prefixOnlyInTheMiddle", "AA02B4E64455", kMacForeign},
                      MacCase{"prefixAlone", "02B4E6", kMacForeign},
                      MacCase{"longerThanAMac", "02B4E6123456F", kMacForeign},
                      MacCase{"notHexAfterPrefix", "02B4E612345G", kMacForeign},
                      MacCase{"trailingBlank", "02B4E612345 ", kMacForeign},
                      MacCase{"lowerCase", "02b4e6123456", kMacForeign}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ClassifyMac, FollowsEnteredRanges)
{
    const auto entered =
        VendorPrefixes::parse(QStringLiteral("001122334,001122335,001122336,A1B2C3,D4E5F6"));
    ASSERT_TRUE(entered.has_value());
    // The entered set replaces the defaults, so the built-in block 02A0C1D2E becomes foreign.
    EXPECT_EQ(ClassifyMac(QStringLiteral("A1B2C3000000"), *entered), kMacBlank);
    EXPECT_EQ(ClassifyMac(QStringLiteral("001122334ABC"), *entered), kMacInRange);
    EXPECT_EQ(ClassifyMac(QStringLiteral("02A0C1D2E123"), *entered), kMacForeign);
}

} // namespace
