// The ARP table window's lines, its own reading of the table, and a picked line.

#include "harness/fake_command_runner.h"
#include "netconfig/arp_table_listing.h"
#include "platform/clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kListing = "\r\nInterface: 192.168.0.10 --- 0xb\r\n"
                            "  Endere\xE7o IP           Endere\xE7o f\xEDsico       Tipo\r\n"
                            "  192.168.0.1           00-1a-2b-3c-4d-5e     din\xE2mico\r\n"
                            "  192.168.0.50          02-b4-e6-12-34-56     din\xE2mico\r\n"
                            "  192.168.0.51          01-02-a0-c1-d2-e9     din\xE2mico\r\n"
                            "--end--\r\n"
                            "  192.168.0.99          02-b4-e6-00-00-99     din\xE2mico\r\n";

TEST(ArpWindowListing, PadsAddressesAndMarksTheMakersTerminals)
{
    EXPECT_EQ(PadRight("192.168.0.50", 20), "192.168.0.50        ");
    EXPECT_EQ(PadRight("123456789012345678901", 20), "123456789012345678901");

    const QList<ArpWindowLine> lines = ArpWindowEntries(kListing, VendorPrefixes());
    ASSERT_EQ(lines.size(), 3) << "headings skipped, nothing after --end--";
    EXPECT_EQ(lines[0].text, "  192.168.0.1         001A2B3C4D5E");
    EXPECT_FALSE(lines[0].maker);
    EXPECT_EQ(lines[1].text, "  192.168.0.50        02B4E6123456");
    EXPECT_TRUE(lines[1].maker);
    EXPECT_TRUE(lines[2].maker) << "a nine-digit prefix inside the MAC";
}

TEST(ArpWindowListing, HeaderListsThePcsAddresses)
{
    EXPECT_EQ(ArpWindowHeader({"192.168.0.10", "", "10.0.0.5", ""}),
              (QStringList{"Interface:", "192.168.0.10", "10.0.0.5", "",
                           "      IP                  MAC"}));
}

TEST(ArpWindowListing, PickSplitsAddressAndMac)
{
    EXPECT_EQ(PickArpLine("  192.168.0.50        02B4E6123456").ip, "192.168.0.50");
    EXPECT_EQ(PickArpLine("  192.168.0.50        02B4E6123456").mac, "02B4E6123456");
    EXPECT_EQ(PickArpLine("Interface:").ip, "Interface:");
    EXPECT_EQ(PickArpLine("Interface:").mac, "");
    EXPECT_EQ(PickArpLine("      IP                  MAC").ip, "IP");
    EXPECT_EQ(PickArpLine("   ").ip, "");
}

class ArpTableListingTest : public ::testing::Test
{
protected:
    QString folder() const { return m_temp.path() + '/'; }
    // The lines the listing shows by the time the call returns.
    static QList<ArpWindowLine> listNow(ArpTableListing &listing, const QStringList &addresses,
                                        const QString &osKind)
    {
        QList<ArpWindowLine> shown;
        listing.ListArpTable(addresses, osKind,
                             [&shown](const QList<ArpWindowLine> &lines) { shown = lines; });
        return shown;
    }
    QTemporaryDir m_temp;
    FakeCommandRunner m_runner;
    FakeClock m_clock;
};

TEST_F(ArpTableListingTest, ListsEveryEntryAfterTheHeaderAndDeletesTheFile)
{
    m_runner.arpListing = kListing;
    ArpTableListing listing(m_runner, m_clock, folder(), VendorPrefixes());
    const QList<ArpWindowLine> lines = listNow(listing, {"192.168.0.10", "", "", ""}, "WinNT");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0].text, "Interface:");
    EXPECT_EQ(lines[3].text, "      IP                  MAC");
    EXPECT_EQ(lines[5].text, "  192.168.0.50        02B4E6123456");
    ASSERT_EQ(m_runner.ran.size(), 1);
    EXPECT_EQ(m_runner.ran[0].commandLine,
              QStringLiteral("cmd /k \"arp -a > %1TEMPMAC.txt\"").arg(folder()));
    EXPECT_TRUE(m_runner.ran[0].highPriority);
    EXPECT_FALSE(QFile::exists(folder() + "TEMPMAC.txt"));
}

TEST_F(ArpTableListingTest, FailureIsALineAndTheNextActivationTriesAgain)
{
    m_runner.startFails = true;
    ArpTableListing listing(m_runner, m_clock, folder(), VendorPrefixes());
    int waited = 0;
    listing.setLater([&](int ms, const std::function<void()> &step) {
        waited += ms;
        m_clock.advance(ms);
        step();
    });
    QList<ArpWindowLine> lines = listNow(listing, {"10.0.0.5"}, "WinNT");
    EXPECT_EQ(lines.last().text, QStringLiteral("Não foi possivel criar tabela!"));
    EXPECT_EQ(waited, ArpTableListing::kFallbackWaitMs);
    ASSERT_EQ(m_runner.ran.size(), 3);
    EXPECT_EQ(m_runner.ran[1].commandLine, "COMMAND.COM /c arp -a >> " + folder() + "TEMPMAC.txt")
        << "the fallbacks name the file without quotes";
    EXPECT_EQ(m_runner.ran[2].commandLine, "CMD /c arp -a >> " + folder() + "TEMPMAC.txt");

    m_runner.startFails = false;
    m_runner.arpListing = kListing;
    lines = listNow(listing, {"10.0.0.5"}, "WinNT");
    EXPECT_EQ(lines.last().text, "  192.168.0.51        0102A0C1D2E9");
}

TEST_F(ArpTableListingTest, OldWindowsStartsTheOldShellWithoutWaiting)
{
    m_runner.arpListing = kListing;
    ArpTableListing listing(m_runner, m_clock, folder(), VendorPrefixes());
    listing.setLater(
        [](int, const std::function<void()> &) { ADD_FAILURE() << "no wait on the old systems"; });
    const QList<ArpWindowLine> lines = listNow(listing, {}, "Win98");
    ASSERT_EQ(m_runner.ran.size(), 1);
    EXPECT_EQ(m_runner.ran[0].via, RanCommand::Via::StartHidden);
    EXPECT_EQ(m_runner.ran[0].commandLine, "command.com /c arp -a >> " + folder() + "TEMPMAC.txt");
    EXPECT_EQ(lines.size(), 6) << "the fake writes the file at once, so it is listed";
}

} // namespace
