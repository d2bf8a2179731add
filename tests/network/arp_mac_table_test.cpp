#include "harness/fake_command_runner.h"
#include "harness/pump.h"
#include "network/arp_mac_table.h"
#include "platform/clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/") +
               QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A table in a private temporary folder, whose event-processing waits move a
// fake clock instead of the real one.
class ArpMacTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_table.setLater([this](int ms, const std::function<void()> &step) {
            pumped.append(ms);
            clock.advance(ms);
            step();
        });
    }

    QString path() const { return m_table.tempFilePath(); }
    QStringList commandLines() const
    {
        QStringList lines;
        for (const RanCommand &c : runner.ran)
            lines.append(c.commandLine);
        return lines;
    }

    QTemporaryDir m_dir;
    FakeCommandRunner runner;
    FakeClock clock;
    QList<int> pumped;
    ArpMacTable m_table{runner, clock, VendorPrefixes(), m_dir.path() + QLatin1Char('/')};
};

const QStringList kFixtureTerminals{"192.168.0.50;02A0C1D2E123", "192.168.0.77;AA02B4E64455",
                                    "10.0.0.1;06C8F0000000"};

TEST_F(ArpMacTableTest, ListsWithOneHiddenRunAndKeepsOnlyTheMakersTerminals)
{
    runner.arpListing = fixture("arp-a.txt");
    m_table.setOsKind(QStringLiteral("WinNT"));
    EXPECT_TRUE(m_table.ReadArpTable());

    ASSERT_EQ(runner.ran.size(), 1);
    EXPECT_EQ(runner.ran.at(0).via, RanCommand::Via::RunHidden);
    EXPECT_EQ(runner.ran.at(0).commandLine,
              QStringLiteral("cmd /k \"arp -a > ") + path() + QLatin1Char('"'));
    EXPECT_FALSE(runner.ran.at(0).highPriority);
    EXPECT_EQ(m_table.ArpMacList(), kFixtureTerminals);
    EXPECT_FALSE(QFile::exists(path())) << "the listing file is deleted once read";
    EXPECT_TRUE(pumped.isEmpty());
}

TEST_F(ArpMacTableTest, ReadsAListingThatIsAlreadyThereWithoutRunningAnything)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixture("arp-a.txt"));
    file.close();

    EXPECT_TRUE(m_table.ReadArpTable());
    EXPECT_TRUE(runner.ran.isEmpty());
    EXPECT_EQ(m_table.ArpMacList(), kFixtureTerminals);
}

TEST_F(ArpMacTableTest, EmptyListingEmptiesTheList)
{
    runner.arpListing = fixture("arp-a.txt");
    ASSERT_TRUE(m_table.ReadArpTable());
    runner.arpListing = fixture("arp-a-empty.txt");
    EXPECT_TRUE(m_table.ReadArpTable());
    EXPECT_TRUE(m_table.ArpMacList().isEmpty());
}

class OldWindowsFamily : public ArpMacTableTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(OldWindowsFamily, UsesTheOldShellAndWaitsThreeSeconds)
{
    runner.arpListing = fixture("arp-a.txt");
    m_table.setOsKind(QString::fromLatin1(GetParam()));
    const qint64 start = clock.tickMs();
    EXPECT_TRUE(m_table.ReadArpTable());

    ASSERT_EQ(runner.ran.size(), 1);
    EXPECT_EQ(runner.ran.at(0).via, RanCommand::Via::StartHidden);
    EXPECT_EQ(runner.ran.at(0).commandLine, QStringLiteral("command.com /c arp -a >> ") + path());
    EXPECT_EQ(clock.tickMs() - start, 3000);
    EXPECT_EQ(m_table.ArpMacList(), kFixtureTerminals);
}

INSTANTIATE_TEST_SUITE_P(Families, OldWindowsFamily, ::testing::Values("Win95", "Win98"));

TEST_F(ArpMacTableTest, FailedRunFallsBackToBothShellsThenMarksTheFailureForGood)
{
    runner.arpListing = fixture("arp-a.txt");
    ASSERT_TRUE(m_table.ReadArpTable());
    runner.ran.clear();

    runner.startFails = true;
    EXPECT_FALSE(m_table.ReadArpTable());
    EXPECT_EQ(
        commandLines(),
        QStringList({QStringLiteral("cmd /k \"arp -a > ") + path() + QLatin1Char('"'),
                     QStringLiteral("COMMAND.COM /c arp -a >> \"") + path() + QLatin1Char('"'),
                     QStringLiteral("CMD /c arp -a >> \"") + path() + QLatin1Char('"')}));
    int waited = 0;
    for (int ms : pumped)
        waited += ms;
    EXPECT_EQ(waited, 3000);
    // The older entries stay, the marker after them.
    EXPECT_EQ(m_table.ArpMacList(), kFixtureTerminals + QStringList{"FALHA ARP"});
    EXPECT_FALSE(m_table.failedFirst());

    runner.ran.clear();
    runner.startFails = false;
    EXPECT_FALSE(m_table.ReadArpTable());
    EXPECT_TRUE(runner.ran.isEmpty()) << "no listing is made after a failure";
}

TEST_F(ArpMacTableTest, FirstReadFailingPutsTheMarkerFirst)
{
    runner.startFails = true;
    EXPECT_FALSE(m_table.ReadArpTable());
    EXPECT_EQ(m_table.ArpMacList(), QStringList{"FALHA ARP"});
    EXPECT_TRUE(m_table.failedFirst());
    EXPECT_EQ(m_table.FindArpEntry(QStringLiteral("10.0.0.1")), -1);
}

TEST_F(ArpMacTableTest, FindsTheEntryWhoseAddressMatchesExactly)
{
    runner.arpListing = QByteArray("Interface: 192.168.0.2 --- 0xb\r\n"
                                   "  192.168.0.10          02-b4-e6-00-00-10     din\xe2mico\r\n"
                                   "  192.168.0.1           02-b4-e6-00-00-01     din\xe2mico\r\n");
    ASSERT_TRUE(m_table.ReadArpTable());
    const int entry = m_table.FindArpEntry(QStringLiteral("192.168.0.1"));
    ASSERT_EQ(entry, 1);
    EXPECT_EQ(m_table.macAt(entry), QStringLiteral("02B4E6000001"));
    EXPECT_EQ(m_table.FindArpEntry(QStringLiteral("192.168.0.100")), -1);
    EXPECT_EQ(m_table.macAt(5), QString());
}

TEST_F(ArpMacTableTest, EnteredRangesReplaceTheBuiltInOnes)
{
    m_table.setPrefixes(
        *VendorPrefixes::parse(QStringLiteral("001A2B3C4,001122335,001122336,A1B2C3,D4E5F6")));
    runner.arpListing = fixture("arp-a.txt");
    ASSERT_TRUE(m_table.ReadArpTable());
    EXPECT_EQ(m_table.ArpMacList(), QStringList{"192.168.0.1;001A2B3C4D5E"});
}

} // namespace

namespace {

// The fallback wait as the event loop runs it: the step comes after the
// call has returned, when the test says so.
class ArpMacTableLateTest : public ArpMacTableTest
{
protected:
    void SetUp() override
    {
        ArpMacTableTest::SetUp();
        m_table.setLater([this](int ms, std::function<void()> step) {
            pumped.append(ms);
            pending = std::move(step);
        });
        m_table.setLateListingHandler([this] { ++lateListings; });
    }
    void finishWait()
    {
        ASSERT_TRUE(pending);
        const std::function<void()> step = std::exchange(pending, {});
        step();
    }

    std::function<void()> pending;
    int lateListings = 0;
};

} // namespace

TEST_F(ArpMacTableLateTest, FallbackReturnsAtOnceAndTheListingIsReadAfterTheWait)
{
    m_table.setOsKind(QStringLiteral("Win98"));
    runner.arpListing = fixture("arp-a.txt");
    EXPECT_FALSE(m_table.ReadArpTable()) << "the read is not finished yet";
    EXPECT_EQ(pumped, QList<int>{3000});
    EXPECT_TRUE(m_table.ArpMacList().isEmpty());
    EXPECT_FALSE(m_table.ReadArpTable()) << "a read meanwhile does nothing";
    EXPECT_EQ(runner.ran.size(), 1);

    ASSERT_NO_FATAL_FAILURE(finishWait());
    EXPECT_EQ(m_table.ArpMacList(), kFixtureTerminals);
    EXPECT_EQ(lateListings, 1);
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ArpMacTableLateTest, NoFileAfterTheWaitMarksTheFailure)
{
    runner.startFails = true;
    EXPECT_FALSE(m_table.ReadArpTable());
    EXPECT_TRUE(m_table.ArpMacList().isEmpty());
    ASSERT_NO_FATAL_FAILURE(finishWait());
    EXPECT_EQ(m_table.ArpMacList(), QStringList{"FALHA ARP"});
    EXPECT_EQ(lateListings, 1);
}

// The table's own wait dies with the table.
TEST(ArpMacTableLifetime, TableDestroyedDuringTheWaitRunsNothingLater)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeCommandRunner runner;
    runner.startFails = true;
    FakeClock clock;
    int lateListings = 0;
    {
        ArpMacTable table(runner, clock, VendorPrefixes(), dir.path() + QLatin1Char('/'));
        table.setLateListingHandler([&lateListings] { ++lateListings; });
        EXPECT_FALSE(table.ReadArpTable());
    }
    PumpMessagesFor(3200);
    EXPECT_EQ(lateListings, 0);
}
