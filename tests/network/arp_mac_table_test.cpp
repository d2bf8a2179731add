/*
 * Tests ArpMacTable, which reads the ARP table through HostInfo and keeps, in table order, only
 * entries whose MAC falls in the vendor prefixes, as "ip;MAC" strings. A successful read replaces
 * the whole list, and an empty table empties it. An unreadable table appends "FALHA ARP" and
 * latches, so later reads return false without asking the host again. failedFirst reports whether
 * that happened on the very first read, and setPrefixes swaps the ranges used for later reads.
 */
#include "harness/fake_host_info.h"
#include "network/arp_mac_table.h"

#include <gtest/gtest.h>

namespace {

// The table of a PC on two networks, in listing order: its gateway (another
// maker), two of the maker's terminals, broadcast and multicast entries, and
// a terminal on a USB adapter.
QList<ArpEntry> benchTable()
{
    QList<ArpEntry> entries = ArpEntries({{"192.168.0.1", "00-1a-2b-3c-4d-5e"},
                                          {"192.168.0.50", "02-a0-c1-d2-e1-23"},
                                          {"192.168.0.77", "aa-02-b4-e6-44-55"},
                                          {"192.168.0.255", "ff-ff-ff-ff-ff-ff"},
                                          {"224.0.0.22", "01-00-5e-00-00-16"},
                                          {"10.0.0.1", "06-c8-f0-00-00-00"},
                                          {"10.0.0.255", "ff-ff-ff-ff-ff-ff"}});
    entries[3].type = entries[4].type = entries[6].type = ArpEntry::Type::Static;
    entries[5].device = entries[6].device = QStringLiteral("usb0");
    return entries;
}

// The gateway from another maker and AA02B4E64455, whose prefix sits mid-MAC, are dropped.
// 06C8F0000000 is classified blank in classify_mac_test, yet it is listed here.
const QStringList kBenchTerminals{"192.168.0.50;02A0C1D2E123", "192.168.0.77;AA02B4E64455",
                                  "10.0.0.1;06C8F0000000"};

class ArpMacTableTest : public ::testing::Test
{
protected:
    FakeHostInfo host;
    // host is declared before m_table, so it is constructed first and the table can take it in its
    // initializer.
    ArpMacTable m_table{host, VendorPrefixes()};
};

TEST_F(ArpMacTableTest, KeepsOnlyTheMakersTerminalsInTheTablesOrder)
{
    host.arp = benchTable();
    EXPECT_TRUE(m_table.ReadArpTable());
    EXPECT_EQ(host.arpReads, 1);
    EXPECT_EQ(m_table.ArpMacList(), kBenchTerminals);
    EXPECT_FALSE(m_table.failedFirst());
}

TEST_F(ArpMacTableTest, EveryReadIsAFreshLookAndAnEmptyTableEmptiesTheList)
{
    host.arp = benchTable();
    ASSERT_TRUE(m_table.ReadArpTable());
    // A colon-separated MAC is normalized in the same way as a hyphenated one.
    host.arp = ArpEntries({{"192.168.0.51", "02:a0:c1:d2:e1:51"}});
    ASSERT_TRUE(m_table.ReadArpTable());
    EXPECT_EQ(m_table.ArpMacList(), QStringList{"192.168.0.51;02A0C1D2E151"});
    host.arp = QList<ArpEntry>();
    EXPECT_TRUE(m_table.ReadArpTable());
    EXPECT_TRUE(m_table.ArpMacList().isEmpty());
}

TEST_F(ArpMacTableTest, UnreadableTableMarksTheFailureForGood)
{
    host.arp = benchTable();
    ASSERT_TRUE(m_table.ReadArpTable());

    // Resetting the optional makes the table unreadable, which is unlike the empty list at 472
    // that reads successfully.
    host.arp.reset();
    EXPECT_FALSE(m_table.ReadArpTable());
    // The older entries stay, the marker after them.
    EXPECT_EQ(m_table.ArpMacList(), kBenchTerminals + QStringList{"FALHA ARP"});
    EXPECT_FALSE(m_table.failedFirst());
    EXPECT_TRUE(m_table.hasFailed());

    host.arp = benchTable();
    const int reads = host.arpReads;
    EXPECT_FALSE(m_table.ReadArpTable());
    EXPECT_EQ(host.arpReads, reads) << "the table is not read after a failure";
    EXPECT_EQ(m_table.ArpMacList(), kBenchTerminals + QStringList{"FALHA ARP"});
}

TEST_F(ArpMacTableTest, FirstReadFailingPutsTheMarkerFirst)
{
    host.arp.reset();
    EXPECT_FALSE(m_table.ReadArpTable());
    EXPECT_EQ(m_table.ArpMacList(), QStringList{"FALHA ARP"});
    EXPECT_TRUE(m_table.failedFirst());
    EXPECT_EQ(m_table.FindArpEntry(QStringLiteral("10.0.0.1")), -1);
    // The marker is found as an address at index 0, but macAt gives it no MAC.
    EXPECT_EQ(m_table.FindArpEntry(QStringLiteral("FALHA ARP")), 0);
    EXPECT_EQ(m_table.macAt(0), QString());
}

TEST_F(ArpMacTableTest, FindsTheEntryWhoseAddressMatchesExactly)
{
    host.arp = ArpEntries({{"192.168.0.10", "02-b4-e6-00-00-10"},
                           {"192.168.0.1", "02-b4-e6-00-00-01"},
                           {"192.168.0.1", "02-b4-e6-00-00-99"}});
    ASSERT_TRUE(m_table.ReadArpTable());
    const int entry = m_table.FindArpEntry(QStringLiteral("192.168.0.1"));
    ASSERT_EQ(entry, 1) << "the first of two entries for one address";
    EXPECT_EQ(m_table.macAt(entry), QStringLiteral("02B4E6000001"));
    EXPECT_EQ(m_table.FindArpEntry(QStringLiteral("192.168.0.100")), -1);
    EXPECT_EQ(m_table.macAt(5), QString());
    EXPECT_EQ(m_table.macAt(-1), QString());
}

TEST_F(ArpMacTableTest, EnteredRangesReplaceTheBuiltInOnes)
{
    m_table.setPrefixes(
        *VendorPrefixes::parse(QStringLiteral("001A2B3C4,001122335,001122336,A1B2C3,D4E5F6")));
    host.arp = benchTable();
    ASSERT_TRUE(m_table.ReadArpTable());
    EXPECT_EQ(m_table.ArpMacList(), QStringList{"192.168.0.1;001A2B3C4D5E"});
}

} // namespace
