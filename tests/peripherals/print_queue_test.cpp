/*
 * Tests PrintQueue, which sends queued print characters one at a time, waits for each to be
 * acknowledged, and gives up once more than 9000 ms have passed since the last acknowledgement.
 * The fixture keeps in its members the state that start() and step() work on, and plays the read
 * handler's part itself: acknowledge() drops the first character and ends the wait, while refuse()
 * only ends the wait, so the same character goes out again.
 */
#include "peripherals/print_queue.h"

#include <gtest/gtest.h>

namespace {

using Kind = PrintQueue::Step::Kind;

class PrintQueueTest : public ::testing::Test
{
protected:
    // start() and step() are seen to change the members, so the State built here refers to them
    // rather than holding copies.
    PrintQueue::State state() { return {m_pending, m_awaited, m_ackTime}; }
    PrintQueue::Step tickAt(const QTime &time) { return PrintQueue::step(state(), time); }
    // The read handler's part: an acknowledgement takes the first character.
    void acknowledge(const QTime &time)
    {
        m_ackTime = time;
        m_awaited = false;
        m_pending.remove(0, 1);
    }
    void refuse() { m_awaited = false; }

    QByteArray m_pending;
    bool m_awaited = true;
    QTime m_ackTime;
    // The start time, which the timeout lines show as 10:00:00:000.
    const QTime m_start{10, 0, 0, 0};
};

TEST_F(PrintQueueTest, SendsOneCharacterPerAcknowledgement)
{
    PrintQueue::start(state(), "AB", m_start);
    EXPECT_FALSE(m_awaited);
    EXPECT_EQ(m_ackTime, m_start);

    PrintQueue::Step s = tickAt(m_start.addMSecs(10));
    EXPECT_EQ(s.kind, Kind::Sent);
    EXPECT_EQ(s.character, 'A');
    EXPECT_TRUE(m_awaited);
    EXPECT_EQ(tickAt(m_start.addMSecs(20)).kind, Kind::Waiting);

    acknowledge(m_start.addMSecs(25));
    s = tickAt(m_start.addMSecs(30));
    EXPECT_EQ(s.kind, Kind::Sent);
    EXPECT_EQ(s.character, 'B');

    acknowledge(m_start.addMSecs(35));
    EXPECT_EQ(tickAt(m_start.addMSecs(40)).kind, Kind::Finished);
    EXPECT_FALSE(m_awaited);
}

TEST_F(PrintQueueTest, ARefusedCharacterIsSentAgain)
{
    PrintQueue::start(state(), "A", m_start);
    EXPECT_EQ(tickAt(m_start).character, 'A');
    refuse();
    const PrintQueue::Step again = tickAt(m_start.addMSecs(10));
    EXPECT_EQ(again.kind, Kind::Sent);
    EXPECT_EQ(again.character, 'A');
}

TEST_F(PrintQueueTest, RefusalsEndAfterNineSecondsWithTheTimeoutLine)
{
    PrintQueue::start(state(), "AB", m_start);
    (void)tickAt(m_start);
    refuse();
    // Exactly 9000 ms after the last acknowledgement is still within the limit; only 9001 is past
    // it.
    EXPECT_EQ(tickAt(m_start.addMSecs(9000)).kind, Kind::Sent); // exactly nine: not yet
    refuse();
    const PrintQueue::Step s = tickAt(m_start.addMSecs(9001));
    EXPECT_EQ(s.kind, Kind::TimedOut);
    // After a refusal the step that times out still reports A as sent, whereas the silent terminal
    // in the next test reports nothing sent.
    EXPECT_TRUE(s.sentBeforeTimeout);
    EXPECT_EQ(s.character, 'A');
    EXPECT_EQ(s.timeoutLine,
              QStringLiteral("Timeout> 10:00:00:000 - 10:00:09:001 - Falha na escrita..."));
    // Timing out drops every pending character, so the following tick reports Finished.
    EXPECT_TRUE(m_pending.isEmpty());
    EXPECT_FALSE(m_awaited);
    EXPECT_EQ(tickAt(m_start.addMSecs(9011)).kind, Kind::Finished);
}

TEST_F(PrintQueueTest, ASilentTerminalEndsTheQueueToo)
{
    PrintQueue::start(state(), "AB", m_start);
    (void)tickAt(m_start);
    EXPECT_EQ(tickAt(m_start.addMSecs(8999)).kind, Kind::Waiting);
    const PrintQueue::Step s = tickAt(m_start.addMSecs(9500));
    EXPECT_EQ(s.kind, Kind::TimedOut);
    EXPECT_FALSE(s.sentBeforeTimeout);
    EXPECT_EQ(s.timeoutLine,
              QStringLiteral("Timeout> 10:00:00:000 - 10:00:09:500 - Falha na escrita..."));
    EXPECT_TRUE(m_pending.isEmpty());
}

TEST_F(PrintQueueTest, TheLimitCountsFromTheLastAcknowledgement)
{
    PrintQueue::start(state(), "ABC", m_start);
    (void)tickAt(m_start);
    acknowledge(m_start.addMSecs(8000));
    (void)tickAt(m_start.addMSecs(8010));
    // The limit runs from the acknowledgement at 8000 to 17000, not from the send at 8010: 16000
    // is still waiting and 17011 times out.
    EXPECT_EQ(tickAt(m_start.addMSecs(16000)).kind, Kind::Waiting);
    EXPECT_EQ(tickAt(m_start.addMSecs(17011)).kind, Kind::TimedOut);
}

TEST_F(PrintQueueTest, MidnightDoesNotCutThePrintShort)
{
    const QTime late(23, 59, 59, 500);
    PrintQueue::start(state(), "AB", late);
    (void)tickAt(late);
    EXPECT_EQ(tickAt(QTime(0, 0, 1, 0)).kind, Kind::Waiting);
    // Across midnight a day is added: 500 ms to midnight plus 9600 ms after it gives 10100.
    EXPECT_EQ(PrintQueue::elapsedMs(late, QTime(0, 0, 9, 600)), 10100);
}

TEST_F(PrintQueueTest, ANewPrintClearsAnAwaitedReply)
{
    PrintQueue::start(state(), "A", m_start);
    (void)tickAt(m_start);
    // Starting again ends the wait on A, so Z goes out at once.
    PrintQueue::start(state(), "Z", m_start.addMSecs(100));
    const PrintQueue::Step s = tickAt(m_start.addMSecs(110));
    EXPECT_EQ(s.kind, Kind::Sent);
    EXPECT_EQ(s.character, 'Z');
}

} // namespace
