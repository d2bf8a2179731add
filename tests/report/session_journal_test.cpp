// The session journal: what it keeps per terminal, in which order, and the
// bounds that hold on a long run.

#include "report/session_journal.h"

#include <gtest/gtest.h>

namespace {

using Kind = SessionJournal::Test;
using Outcome = SessionJournal::Outcome;

// Every stamp falls on the same day within hour 9, so at(m, s) orders by minute and then by
// second. The tests compare the journal's times against these exact values.
QDateTime at(int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 4), QTime(9, minute, second));
}

// Two terminals are recorded and the second one gets a full story. With bytes 10 + 5 the total is
// 15. With echoes of 12, 3 and 6 ms the minimum is 3, the maximum is 12 and the average is 21 / 3
// = 7. Two connect calls give 2 connections. The final reconnect leaves it connected.
TEST(SessionJournalTest, KeepsEachTerminalsStoryInTheOrderFirstSeen)
{
    SessionJournal journal;
    journal.connected("127.0.0.6", at(1));
    journal.connected("127.0.0.5", at(2));
    journal.macSeen("127.0.0.5", "02A0C1D2E123", true);
    journal.dataReceived("127.0.0.5", 10, at(3));
    journal.dataReceived("127.0.0.5", 5, at(4));
    journal.echoAnswered("127.0.0.5", 12, at(5));
    journal.echoAnswered("127.0.0.5", 3, at(6));
    journal.echoAnswered("127.0.0.5", 6, at(7));
    journal.echoMissed("127.0.0.5", at(8));
    // The drop and the disconnect share one minute, and only the drop adds to drops.
    journal.dropped("127.0.0.5", at(9));
    journal.disconnected("127.0.0.5", at(9));
    journal.connected("127.0.0.5", at(10));
    journal.testRun("127.0.0.5", Kind::SerialLoopback, Outcome::Passed, "COM1", at(11));
    journal.configWritten("127.0.0.5", SessionJournal::WriteCheck::Mismatch, {"cbBaud1"},
                          "TCP Config", at(12));

    ASSERT_EQ(journal.terminals().size(), 2);
    EXPECT_EQ(journal.terminals()[0].address, "127.0.0.6");
    const SessionJournal::Terminal *t = journal.find("127.0.0.5");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mac, "02A0C1D2E123");
    EXPECT_TRUE(t->macInMakerRange);
    // firstSeen is this terminal's own first connect at minute 2, not the other terminal's at
    // minute 1. lastSeen follows the latest call of any kind, here the configuration write at
    // minute 12.
    EXPECT_EQ(t->firstSeen, at(2));
    EXPECT_EQ(t->lastSeen, at(12));
    EXPECT_EQ(t->connections, 2);
    EXPECT_TRUE(t->connected);
    EXPECT_EQ(t->drops, 1);
    EXPECT_EQ(t->bytesReceived, 15);
    EXPECT_EQ(t->echoes.answered, 3);
    EXPECT_EQ(t->echoes.missed, 1);
    EXPECT_EQ(t->echoes.minMs, 3);
    EXPECT_EQ(t->echoes.maxMs, 12);
    // The missed echo is not counted in the average: the answered ones give 21 / 3 = 7, where
    // counting the miss as well would give 21 / 4 = 5.
    EXPECT_EQ(t->echoes.averageMs(), 7);
    ASSERT_EQ(t->tests.size(), 1);
    EXPECT_EQ(t->tests[0].test, Kind::SerialLoopback);
    EXPECT_EQ(t->tests[0].outcome, Outcome::Passed);
    EXPECT_EQ(t->tests[0].at, at(11));
    ASSERT_EQ(t->writes.size(), 1);
    EXPECT_EQ(t->writes[0].fields, QStringList{"cbBaud1"});
    EXPECT_EQ(t->writes[0].origin, "TCP Config");
}

// Runs with the same test, outcome and detail fold into one entry. The 30 ticks become count 30,
// with at set to the first tick and lastAt to tick 29. The Failed run breaks the sequence, and the
// Sent run after it starts a third entry instead of joining the first.
TEST(SessionJournalTest, TheSameTestAgainAndAgainIsOneEntryWithItsCount)
{
    SessionJournal journal;
    const QString a = QStringLiteral("127.0.0.5");
    journal.connected(a, at(1));
    for (int tick = 0; tick < 30; ++tick)
        journal.testRun(a, Kind::Display, Outcome::Sent, "Teste periódico", at(2, tick));
    journal.testRun(a, Kind::Display, Outcome::Failed, "Teste periódico", at(3));
    journal.testRun(a, Kind::Display, Outcome::Sent, "Teste periódico", at(4));
    const QList<SessionJournal::TestEntry> &tests = journal.find(a)->tests;
    ASSERT_EQ(tests.size(), 3);
    EXPECT_EQ(tests[0].count, 30);
    EXPECT_EQ(tests[0].at, at(2, 0));
    EXPECT_EQ(tests[0].lastAt, at(2, 29));
    EXPECT_EQ(tests[1].count, 1);
    EXPECT_EQ(tests[1].outcome, Outcome::Failed);
    EXPECT_EQ(tests[2].count, 1);
}

// An empty MAC leaves the known MAC in place, and a run with an empty address creates no terminal.
// averageMs with no answered echoes is 0.
TEST(SessionJournalTest, UnknownMacAndEmptyAddressChangeNothing)
{
    SessionJournal journal;
    journal.connected("127.0.0.5", at(1));
    journal.macSeen("127.0.0.5", "02A0C1D2E123", true);
    journal.macSeen("127.0.0.5", QString(), false);
    journal.testRun(QString(), Kind::Display, Outcome::Failed, "sem terminal", at(2));
    ASSERT_EQ(journal.terminals().size(), 1);
    EXPECT_EQ(journal.terminals()[0].mac, "02A0C1D2E123");
    EXPECT_TRUE(journal.terminals()[0].tests.isEmpty());
    EXPECT_EQ(journal.terminals()[0].echoes.averageMs(), 0);
}

TEST(SessionJournalTest, ALongRunStaysWithinItsBounds)
{
    SessionJournal journal;
    for (int i = 0; i < SessionJournal::kMaxTerminals + 3; ++i)
        journal.connected(QStringLiteral("10.%1.%2.1").arg(i / 256).arg(i % 256), at(1));
    EXPECT_EQ(journal.terminals().size(), SessionJournal::kMaxTerminals);
    EXPECT_EQ(journal.terminalsLeftOut(), 3);

    const QString first = journal.terminals().first().address;
    // The number prefix makes each detail different, so no two runs fold together. The extra 2
    // runs go to testsLeftOut, and each detail of more than 1000 characters is cut to
    // kMaxDetailChars.
    for (int i = 0; i < SessionJournal::kMaxEntriesPerTerminal + 2; ++i)
        journal.testRun(first, Kind::Outputs, Outcome::Sent,
                        QString::number(i) + QString(1000, QLatin1Char('x')), at(2));
    const SessionJournal::Terminal *t = journal.find(first);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tests.size(), SessionJournal::kMaxEntriesPerTerminal);
    EXPECT_EQ(t->testsLeftOut, 2);
    EXPECT_LE(t->tests.first().detail.size(), SessionJournal::kMaxDetailChars);
    // An echo of a recorded terminal still counts once the list is full.
    journal.echoAnswered(first, 4, at(3));
    EXPECT_EQ(journal.find(first)->echoes.answered, 1);
}

} // namespace
