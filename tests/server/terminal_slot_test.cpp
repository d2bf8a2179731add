/*
 * Tests LastOctet, which reads the number after an address's last dot, and TerminalSlots, a table
 * of slots picked by that number. LastOctet gives 0 for anything but a plain decimal from 0 to
 * 255. So a missing or trailing dot, letters, 256, a fourth digit and a minus sign all map to slot
 * 0. The table is reached by address or by octet through at(), and its resets touch slots 1 to 254
 * only.
 */
#include "server/terminal_slot.h"

#include <gtest/gtest.h>

namespace {

struct OctetCase
{
    const char *name;
    const char *address;
    int expected;
};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const OctetCase &c, std::ostream *os)
{
    *os << c.name;
}

class LastOctetTable : public ::testing::TestWithParam<OctetCase>
{
};

TEST_P(LastOctetTable, ReadsTheNumberAfterTheLastDot)
{
    EXPECT_EQ(LastOctet(QString::fromLatin1(GetParam().address)), GetParam().expected);
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LastOctetTable,
    ::testing::Values(OctetCase{"plain", "127.0.0.5", 5},
                      OctetCase{"otherNetwork", "192.168.1.5", 5},
                      OctetCase{"top", "10.0.0.255", 255}, OctetCase{"zero", "10.0.0.0", 0},
                      OctetCase{"noDot", "localhost", 0}, OctetCase{"empty", "", 0},
                      OctetCase{"trailingDot", "10.0.0.", 0},
                      OctetCase{"notANumber", "10.0.0.x5", 0},
                      OctetCase{"outOfRange", "10.0.0.256", 0},
                      OctetCase{"tooLong", "10.0.0.0005", 0}, OctetCase{"signed", "10.0.0.-1", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TerminalSlots, AddressesEndingAlikeShareOneSlot)
{
    TerminalSlots table;
    table[QStringLiteral("127.0.0.5")].ConnectCount += 1;
    table[QStringLiteral("127.0.1.5")].ConnectCount += 1;
    EXPECT_EQ(table[QStringLiteral("192.168.0.5")].ConnectCount, 2);
    EXPECT_EQ(table[QStringLiteral("127.0.0.6")].ConnectCount, 0);
}

// After both resets, slots 0 and 255 keep all three values. In slots 1 to 254, counts and misses
// are back to 0 and the time-out to 200.
TEST(TerminalSlots, ResetsTouchSlotsOneTo254Only)
{
    TerminalSlots table;
    for (int octet : {0, 1, 254, 255}) {
        table.at(octet).ConnectCount = 7;
        table.at(octet).FailCount = 3;
        table.at(octet).PingTimeout = 800;
    }
    table.resetConnectCounts();
    table.resetTimeouts();
    EXPECT_EQ(table.at(1).ConnectCount, 0);
    EXPECT_EQ(table.at(254).ConnectCount, 0);
    EXPECT_EQ(table.at(254).FailCount, 0);
    EXPECT_EQ(table.at(254).PingTimeout, 200);
    for (int octet : {0, 255}) {
        EXPECT_EQ(table.at(octet).ConnectCount, 7);
        EXPECT_EQ(table.at(octet).FailCount, 3);
        EXPECT_EQ(table.at(octet).PingTimeout, 800);
    }
}

} // namespace
