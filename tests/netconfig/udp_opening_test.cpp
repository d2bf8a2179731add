// What the UDP window opens with: the terminal chosen by "UDP Config" and the
// fields filled from the PC's network.

#include "netconfig/udp_opening.h"
#include "network/vendor_prefixes.h"

#include <gtest/gtest.h>

namespace {

// The PC's addresses in the four-slot form, filled slots first; "noSelection" expects the terminal
// IP to fall back to the first slot, 192.168.0.10.
const QStringList kLocals{"192.168.0.10", "10.0.0.5", "", ""};

struct TargetCase
{
    const char *name;
    const char *selectedIp;
    const char *selectedMac;
    const char *ip;
    const char *mac; // empty: the fourth prefix
};

void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.name;
}

class UdpConfigTargetTable : public ::testing::TestWithParam<TargetCase>
{
};

TEST_P(UdpConfigTargetTable, TakesTheSelectedTerminalOrThePc)
{
    const TargetCase &c = GetParam();
    const VendorPrefixes prefixes;
    // Only a MAC inside the vendor ranges is kept, so "MAC.DESC" and "FALHA.ARP" are expected to
    // keep their IP but get prefixes.fourth() as the MAC, the same as having no selection at all.
    const UdpTerminal t = UdpConfigTarget(c.selectedIp, c.selectedMac, kLocals, prefixes);
    EXPECT_EQ(t.ip, QString::fromLatin1(c.ip));
    EXPECT_EQ(t.mac, *c.mac ? QString::fromLatin1(c.mac) : prefixes.fourth());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, UdpConfigTargetTable,
    ::testing::Values(TargetCase{"knownMac", "192.168.0.50", "02B4E6123456", "192.168.0.50",
                                 "02B4E6123456"},
                      TargetCase{"macNotInRanges", "192.168.0.51", "MAC.DESC", "192.168.0.51", ""},
                      TargetCase{"arpFailed", "192.168.0.52", "FALHA.ARP", "192.168.0.52", ""},
                      TargetCase{"noSelection", "", "", "192.168.0.10", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PlanUdpOpening, TerminalOnThePcsNetworkKeepsItsAddress)
{
    const UdpOpening o = PlanUdpOpening({"192.168.0.50", "02B4E6123456"}, kLocals,
                                        {"255.255.255.0", "192.168.0.1"}, false);
    EXPECT_EQ(o.remoteItems, (QStringList{"192.168.0.10", "10.0.0.5"}));
    EXPECT_EQ(o.remoteText, "192.168.0.10");
    EXPECT_EQ(o.gatewayItems, (QStringList{"0.0.0.0", "192.168.0.1"}));
    EXPECT_EQ(o.gatewayIndex, 0) << "\"0.0.0.0\" is selected";
    EXPECT_EQ(o.mask, "255.255.255.0");
    EXPECT_EQ(o.mac, "02B4E6123456");
    EXPECT_EQ(o.ipLocal, "192.168.0.50");
}

TEST(PlanUdpOpening, ThePcItselfLeavesOnlyTheNetworkToComplete)
{
    const UdpOpening o = PlanUdpOpening({"10.0.0.5", "02B4E6"}, kLocals, {}, false);
    EXPECT_EQ(o.remoteText, "10.0.0.5");
    EXPECT_EQ(o.ipLocal, "10.0.0.");
    EXPECT_EQ(o.mask, "255.255.255.0") << "mask not found";
    EXPECT_EQ(o.gatewayItems, QStringList{"0.0.0.0"}) << "gateway not found";
}

TEST(PlanUdpOpening, TerminalOnNoLocalNetworkLeavesTheHostEmpty)
{
    const UdpOpening o = PlanUdpOpening({"172.16.0.9", "02B4E6"}, kLocals, {}, false);
    EXPECT_EQ(o.remoteText, "");
    EXPECT_EQ(o.ipLocal, "172.16.0.9");
}

TEST(PlanUdpOpening, InstallerFolderProposesGatewayPlusEleven)
{
    const UdpOpening o =
        PlanUdpOpening({"172.16.0.9", "02B4E6"}, kLocals, {"255.255.255.0", "192.168.0.1"}, true);
    EXPECT_EQ(o.gatewayIndex, 1);
    EXPECT_EQ(o.ipLocal, "192.168.0.12");

    const UdpOpening high =
        PlanUdpOpening({"172.16.0.9", "02B4E6"}, kLocals, {"255.255.255.0", "192.168.0.250"}, true);
    EXPECT_EQ(high.ipLocal, "192.168.0.") << "250 + 11 is past the last host";
}

TEST(PlanUdpOpening, InstallerFolderWithoutGatewaySelectsNothing)
{
    const UdpOpening o = PlanUdpOpening({"172.16.0.9", "02B4E6"}, kLocals, {}, true);
    EXPECT_EQ(o.gatewayItems, QStringList{"0.0.0.0"});
    EXPECT_EQ(o.gatewayIndex, -1);
    EXPECT_EQ(o.ipLocal, "192.168.0.11");
}

} // namespace
