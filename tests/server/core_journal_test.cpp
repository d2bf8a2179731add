// The session journal as the core feeds it: real terminals on loopback, their
// data, the status poll over a scripted echo, a drop and a reconnection.

#include "harness/core_fixture.h"
#include "harness/fake_icmp_echo.h"
#include "harness/journal_entries.h"
#include "report/session_journal.h"
#include "server/status_poller.h"

#include <functional>

namespace {

// The ARP table the PC would hold: a terminal in the maker's range and one
// with the blank MAC of a prefix. Their last numbers differ, so that they do
// not share the poll's per-terminal slot.
const QList<ArpEntry> kArpTable =
    ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"}, {"127.0.0.6", "06-c8-f0-00-00-00"}});

class CoreJournalTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        host.arp = kArpTable;
        echoService = &echo; // nobody answers unless told
        port = FreeTcpPort();
        ASSERT_NE(port, 0);
        open();
        ASSERT_TRUE(startOn(port));
    }

    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        return connectJournaled(journal(), source, port);
    }

    const SessionJournal &journal() { return core->journal(); }
    const SessionJournal::Terminal &terminal(const char *address)
    {
        return journalEntry(journal(), address);
    }

    // Poll ticks, one after the other, until the condition holds.
    bool pollUntil(const std::function<bool()> &cond)
    {
        StatusPoller &poller = core->poller();
        for (int tick = 0; tick < 20 && !cond(); ++tick) {
            clock.advance(2000);
            poller.tmStatusTimer();
            if (!waitUntil([&] { return !poller.tickRunning(); }, 5000))
                return false;
        }
        return cond();
    }

    FakeIcmpEcho echo;
    quint16 port = 0;
};

TEST_F(CoreJournalTest, ConnectionsDataEchoesAndDropsAreRecorded)
{
    echo.setAnswered(QStringLiteral("127.0.0.5"), 7);
    const QDateTime start = clock.now();
    auto answering = connectFrom("127.0.0.5");
    auto silent = connectFrom("127.0.0.6");
    answering->send("123\r");
    ASSERT_TRUE(waitUntil([&] { return terminal("127.0.0.5").bytesReceived == 4; }));

    ASSERT_TRUE(pollUntil([&] { return !terminal("127.0.0.6").connected; }));
    ASSERT_TRUE(silent->waitForDisconnect());

    const SessionJournal::Terminal &a = terminal("127.0.0.5");
    EXPECT_EQ(a.mac, "02A0C1D2E123");
    EXPECT_TRUE(a.macInMakerRange);
    EXPECT_EQ(a.firstSeen, start);
    EXPECT_GT(a.lastSeen, start);
    EXPECT_EQ(a.connections, 1);
    EXPECT_EQ(a.drops, 0);
    EXPECT_GE(a.echoes.answered, 1);
    EXPECT_EQ(a.echoes.missed, 0);
    EXPECT_EQ(a.echoes.minMs, 7);
    EXPECT_EQ(a.echoes.averageMs(), 7);
    EXPECT_EQ(a.echoes.maxMs, 7);

    const SessionJournal::Terminal &b = terminal("127.0.0.6");
    EXPECT_EQ(b.mac, "06C8F0000000");
    EXPECT_FALSE(b.macInMakerRange) << "a prefix followed by zeros is a blank MAC";
    EXPECT_EQ(b.drops, 1);
    EXPECT_GE(b.echoes.missed, 1);
    EXPECT_EQ(b.echoes.answered, 0);
    EXPECT_FALSE(b.connected);

    // Leaving and coming back is a second connection of the same terminal.
    answering->disconnect();
    ASSERT_TRUE(waitUntil([&] { return !terminal("127.0.0.5").connected; }));
    auto again = connectFrom("127.0.0.5");
    EXPECT_EQ(terminal("127.0.0.5").connections, 2);
    EXPECT_EQ(journal().terminals().size(), 2);
}

} // namespace
