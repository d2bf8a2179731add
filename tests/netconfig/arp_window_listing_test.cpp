// The ARP table window's lines, its own reading of the table, and a picked line.

#include "harness/fake_host_info.h"
#include "netconfig/arp_table_listing.h"
#include "network/arp_mac_table.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads a fixture from the source tree's tests/platform/data folder; a file that cannot be opened
// records a failure naming it, and the test goes on with whatever readAll returns.
QByteArray testData(const char *name)
{
    QFile file(QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Flattens window lines into strings with " *" appended to the maker's lines, so one EXPECT_EQ
// checks both the text and the marking of a whole listing.
QStringList textsOf(const QList<ArpWindowLine> &lines)
{
    QStringList texts;
    for (const ArpWindowLine &line : lines)
        texts << line.text + (line.maker ? QStringLiteral(" *") : QString());
    return texts;
}

// PadRight fills to 20 columns but never cuts: the 21-character address comes back whole. Each
// window line is two spaces, the address padded to 20, then the MAC without dashes and in upper
// case, so "00-1a-2b-3c-4d-5e" shows as 001A2B3C4D5E.
TEST(ArpWindowListing, PadsAddressesAndMarksTheMakersTerminals)
{
    EXPECT_EQ(PadRight("192.168.0.50", 20), "192.168.0.50        ");
    EXPECT_EQ(PadRight("123456789012345678901", 20), "123456789012345678901");

    const QList<ArpWindowLine> lines =
        ArpWindowEntries(ArpEntries({{"192.168.0.1", "00-1a-2b-3c-4d-5e"},
                                     {"192.168.0.50", "02-b4-e6-12-34-56"},
                                     {"192.168.0.51", "01-02-a0-c1-d2-e9"}}),
                         VendorPrefixes());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, "  192.168.0.1         001A2B3C4D5E");
    EXPECT_FALSE(lines[0].maker);
    EXPECT_EQ(lines[1].text, "  192.168.0.50        02B4E6123456");
    EXPECT_TRUE(lines[1].maker);
    EXPECT_TRUE(lines[2].maker) << "a nine-digit prefix inside the MAC";
    // ArpWindowEntries gives entry lines only; with no entries there is nothing, not even a
    // header, which ArpWindowHeader builds separately.
    EXPECT_TRUE(ArpWindowEntries({}, VendorPrefixes()).isEmpty());
}

// The lines and MAC lists the program showed for these kernel tables when it
// still went through the Windows "arp -a" listing, captured from that code.
struct KernelTableCase
{
    const char *file;
    // Each starred line here has a matching "address;MAC" entry in macList, and lines without a
    // star have none, so the two lists check the same maker test from two sides.
    QStringList windowLines; // " *" marks the maker's lines
    QStringList macList;
};

// Empty on purpose: TestWithParam supplies GetParam, and each KernelTableCase runs as its own
// instance.
class KernelTableShown : public ::testing::TestWithParam<KernelTableCase>
{
};

TEST_P(KernelTableShown, AsTheProgramHasAlwaysShownIt)
{
    const KernelTableCase &c = GetParam();
    // The kernel table text is parsed and put into listing order using the two interface pairs.
    // The same entries then feed both the window listing and ArpMacTable through the fake host.
    const QList<ArpEntry> entries =
        inListingOrder(parseProcNetArp(testData(c.file)), {{"eth0", 2}, {"enx001a2b3c4d6f", 7}});
    EXPECT_EQ(textsOf(ArpWindowEntries(entries, VendorPrefixes())), c.windowLines);

    FakeHostInfo host;
    host.arp = entries;
    ArpMacTable table(host, VendorPrefixes());
    ASSERT_TRUE(table.ReadArpTable());
    // ArpMacList keeps only maker entries, as "address;MAC". In the first case, three of the five
    // window lines are starred, so three entries are expected.
    EXPECT_EQ(table.ArpMacList(), c.macList);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, KernelTableShown,
    ::testing::Values(
        KernelTableCase{
            "proc_net_arp.txt",
            {"  192.168.0.1         001A2B3C4D5E", "  192.168.0.50        02A0C1D2E123 *",
             "  192.168.0.77        AA02B4E64455 *", "  10.0.0.1            06C8F0000000 *",
             "  172.16.5.9          0C1122334455"},
            {"192.168.0.50;02A0C1D2E123", "192.168.0.77;AA02B4E64455", "10.0.0.1;06C8F0000000"}},
        KernelTableCase{
            "proc_net_arp_odd.txt",
            {"  10.0.0.2            000000000000", "  10.0.0.3            02A0C1D2E103 *",
             "  10.0.0.4            02A0C1D2E104 *", "  10.0.0.20           02A0C1D2E120 *",
             "  10.0.0.3            02A0C1D2E133 *", "  10.0.0.1            02B4E6000001 *",
             "  10.0.0.9            02B4E6000009 *"},
            {"10.0.0.3;02A0C1D2E103", "10.0.0.4;02A0C1D2E104", "10.0.0.20;02A0C1D2E120",
             "10.0.0.3;02A0C1D2E133", "10.0.0.1;02B4E6000001", "10.0.0.9;02B4E6000009"}}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ArpWindowListing, HeaderListsThePcsAddresses)
{
    // Of the four address slots, only the non-empty ones get a line. A blank line and the column
    // titles follow, so two addresses give five lines.
    EXPECT_EQ(ArpWindowHeader({"192.168.0.10", "", "10.0.0.5", ""}),
              (QStringList{"Interface:", "192.168.0.10", "10.0.0.5", "",
                           "      IP                  MAC"}));
}

TEST(ArpWindowListing, PickSplitsAddressAndMac)
{
    // PickArpLine takes the first whitespace-separated field as the address and the second as the
    // MAC. A single field leaves mac empty, and a blank line leaves ip empty.
    EXPECT_EQ(PickArpLine("  192.168.0.50        02B4E6123456").ip, "192.168.0.50");
    EXPECT_EQ(PickArpLine("  192.168.0.50        02B4E6123456").mac, "02B4E6123456");
    EXPECT_EQ(PickArpLine("Interface:").ip, "Interface:");
    EXPECT_EQ(PickArpLine("Interface:").mac, "");
    EXPECT_EQ(PickArpLine("      IP                  MAC").ip, "IP");
    EXPECT_EQ(PickArpLine("   ").ip, "");
}

TEST(ArpTableListing, HeaderThenEveryEntryReadAfreshEachTime)
{
    FakeHostInfo host;
    host.arp =
        ArpEntries({{"192.168.0.1", "00-1a-2b-3c-4d-5e"}, {"192.168.0.50", "02-b4-e6-12-34-56"}});
    // ListArpTable is the header followed by the entry lines. Because it reads the host on every
    // call, changing host.arp between calls changes the next listing.
    const ArpTableListing listing(host, VendorPrefixes());
    EXPECT_EQ(textsOf(listing.ListArpTable({"192.168.0.10", "", "", ""})),
              (QStringList{"Interface:", "192.168.0.10", "", "      IP                  MAC",
                           "  192.168.0.1         001A2B3C4D5E",
                           "  192.168.0.50        02B4E6123456 *"}));

    host.arp = QList<ArpEntry>();
    // With an empty table, only the four header lines remain, and the address list may be shorter
    // than four.
    EXPECT_EQ(textsOf(listing.ListArpTable({"10.0.0.5"})),
              (QStringList{"Interface:", "10.0.0.5", "", "      IP                  MAC"}));
    // Two listings mean two reads: nothing is cached between calls.
    EXPECT_EQ(host.arpReads, 2);
}

TEST(ArpTableListing, UnreadableTableIsTheFailureLineAndTheNextListingTriesAgain)
{
    FakeHostInfo host;
    // Resetting arp makes the host read fail.
    host.arp.reset();
    const ArpTableListing listing(host, VendorPrefixes());
    const QList<ArpWindowLine> failed = listing.ListArpTable({"10.0.0.5"});
    // The four header lines for one address, then the failure line as the fifth.
    ASSERT_EQ(failed.size(), 5);
    EXPECT_EQ(failed.last().text, QStringLiteral("Não foi possivel criar tabela!"));
    EXPECT_FALSE(failed.last().maker);

    host.arp = ArpEntries({{"192.168.0.51", "01-02-a0-c1-d2-e9"}});
    // The failure is not kept: once the table reads again, the next listing shows its entries.
    EXPECT_EQ(listing.ListArpTable({"10.0.0.5"}).last().text, "  192.168.0.51        0102A0C1D2E9");
}

} // namespace
