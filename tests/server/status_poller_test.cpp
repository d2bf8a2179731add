// The reachability poll against terminals connected over loopback, with a
// scripted echo: the time-out ladder, the drop, the quick-reply reset, the
// automatic grid resets and the menu items of the poll.

#include "server/connection_list.h"
#include "server/terminal_rows.h"
#include "server_fixture.h"

namespace {

using Col = StatusGridModel::Column;

// Adds two lookups by address to the server fixture: the Ping cell of the terminal's grid row and
// its retry slot.
class StatusPollerTest : public ServerFixture
{
protected:
    // Gives an empty string when the address has no grid row, so a dropped terminal reads as empty
    // instead of indexing row -1.
    QString pingCell(const QString &ip) const
    {
        const int row = server->grid().FindGridRow(ip);
        return row < 0 ? QString() : server->grid().cell(row, Col::Ping);
    }
    // Slots outlive the connection, so a slot can still be read after a drop. The slot test
    // expects addresses with the same last octet to share one slot.
    TerminalSlot &slotOf(const QString &ip) { return server->terminalSlots()[ip]; }
};

// With no echo answered, each tick is a miss. The echoes go out with 200, 400, 600, 800 and 1000
// ms. The cell written after a miss shows the raised time-out and the full time waited: the first
// miss, sent at 200, writes TM[400]:00:200. With the default retry limit of 4, the fifth miss
// drops the terminal.
TEST_F(StatusPollerTest, SilentTerminalWalksTheLadderAndIsDroppedAtTheNextMiss)
{
    const QString ip = QStringLiteral("127.0.0.5");
    LoopbackClient &terminal = connectTerminal(ip);
    QStringList cells;
    for (int i = 0; i < 4; ++i) {
        tick();
        cells.append(pingCell(ip));
    }
    // Each miss takes the whole time-out it was sent with.
    EXPECT_EQ(cells, QStringList({"TM[400]:00:200", "TM[600]:00:400", "TM[800]:00:600",
                                  "TM[1000]:00:800"}));
    // Four misses leave the terminal connected; a drop takes one miss more than the retry limit.
    EXPECT_EQ(slotOf(ip).FailCount, 10);
    EXPECT_GE(server->FindConnection(ip), 0);

    // The fifth miss closes the connection, resets the slot to the values checked below, and
    // leaves a memo line without the open marker.
    tick();
    EXPECT_LT(server->FindConnection(ip), 0);
    EXPECT_TRUE(terminal.waitForDisconnect());
    EXPECT_EQ(slotOf(ip).PingTimeout, 400);
    EXPECT_EQ(slotOf(ip).FailCount, 0);
    EXPECT_FALSE(view.memo.last().contains(ConnectionList::kOpenMarker)) << "the line is closed";
    // There is one echo per tick, and the time-out grows by 200 ms per miss. The first echo is
    // also checked for 56 bytes of data and TTL 64.
    const QList<EchoRequest> sent = icmp.requests();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0].timeoutMs, 200);
    EXPECT_EQ(sent[4].timeoutMs, 1000);
    EXPECT_EQ(sent[0].dataSize, 56);
    EXPECT_EQ(sent[0].ttl, 64);
    // A drop does not stop the timer.
    EXPECT_TRUE(tmStatus.isActive()) << "the poll goes on for the others";
}

// With a retry limit of 1, the second miss drops .5. The terminal .6 was connected after it and
// answers in 3 ms, yet it gets no echo in that tick and is polled again on the next one, so a drop
// ends the tick.
TEST_F(StatusPollerTest, DroppingEndsTheTickTheOthersWaitForTheNext)
{
    session.retryLimit = 1;
    connectTerminal(QStringLiteral("127.0.0.5"));
    connectTerminal(QStringLiteral("127.0.0.6"));
    icmp.setAnswered(QStringLiteral("127.0.0.6"), 3);
    tick();
    EXPECT_EQ(icmp.requestCount(QStringLiteral("127.0.0.6")), 1);
    // Forgetting the first tick's echoes makes the counts below per tick.
    icmp.clearRequests();
    tick(); // second miss of .5: dropped
    EXPECT_LT(server->FindConnection(QStringLiteral("127.0.0.5")), 0);
    EXPECT_EQ(icmp.requestCount(QStringLiteral("127.0.0.6")), 0);
    tick();
    EXPECT_EQ(icmp.requestCount(QStringLiteral("127.0.0.6")), 1);
}

// Two misses raise the time-out from 200 to 600. A 15 ms answer on the third tick first writes
// TM[600]:00:015, with the time-out the echo was sent with. Only then is the slot reset to 200 and
// zero misses, which the fourth tick's TM[200]:00:015 shows.
TEST_F(StatusPollerTest, QuickEchoAfterMissesResetsTheSlotAfterTheCellIsWritten)
{
    const QString ip = QStringLiteral("127.0.0.5");
    connectTerminal(ip);
    tick();
    tick();
    EXPECT_EQ(slotOf(ip).FailCount, 2);
    icmp.setAnswered(ip, 15);
    tick();
    EXPECT_EQ(pingCell(ip), "TM[600]:00:015");
    EXPECT_EQ(slotOf(ip).PingTimeout, 200);
    EXPECT_EQ(slotOf(ip).FailCount, 0);
    tick();
    EXPECT_EQ(pingCell(ip), "TM[200]:00:015");
}

// After one miss the time-out is 400. A 150 ms answer is written as TM[400]:00:150 but neither
// resets nor raises the slot, and the miss count stays 1.
TEST_F(StatusPollerTest, SlowAnswerKeepsTheLadder)
{
    const QString ip = QStringLiteral("127.0.0.5");
    connectTerminal(ip);
    tick();
    icmp.setAnswered(ip, 150);
    tick();
    EXPECT_EQ(pingCell(ip), "TM[400]:00:150");
    EXPECT_EQ(slotOf(ip).FailCount, 1);
}

// With the poll unticked, accepting a terminal leaves the timer off. 200 ms at a 20 ms interval
// would be about ten ticks, yet no echo is sent.
TEST_F(StatusPollerTest, StatusAtivoUntickedSendsNothing)
{
    view.statusActive = false;
    tmStatus.setInterval(20);
    connectTerminal();
    EXPECT_FALSE(tmStatus.isActive()) << "the accept leaves the poll off";
    // A predicate that is never true just runs the event loop for the whole 200 ms.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(icmp.requests().isEmpty());
}

// The timer fires every 10 ms while each echo takes 60, so several timeouts land inside one tick.
// The strict .5, .6 alternation and the even count show that a tick never starts while another
// still runs.
TEST_F(StatusPollerTest, TicksRunOnTheirOwnAndNeverOverlap)
{
    tmStatus.setInterval(10);
    icmp.setDelayMs(60);
    icmp.setAnswered(QStringLiteral("127.0.0.5"), 1);
    icmp.setAnswered(QStringLiteral("127.0.0.6"), 1);
    // Keeping the poll off while connecting stops the accepts from starting the timer, so the
    // first tick sees both terminals.
    view.statusActive = false;
    connectTerminal(QStringLiteral("127.0.0.5"));
    connectTerminal(QStringLiteral("127.0.0.6"));
    view.statusActive = true;
    tmStatus.start();
    ASSERT_TRUE(waitUntil([&] { return icmp.requests().size() >= 6; }, 5000));
    tmStatus.stop();
    // Waiting for the running tick to end keeps a half-finished tick from leaving an odd number of
    // requests.
    waitUntil([&] { return !poller->tickRunning(); }, 2000);
    const QList<EchoRequest> sent = icmp.requests();
    // One terminal after the other, in connection order, tick after tick.
    for (int i = 0; i + 1 < sent.size(); i += 2) {
        EXPECT_EQ(sent[i].address, "127.0.0.5");
        EXPECT_EQ(sent[i + 1].address, "127.0.0.6");
    }
    EXPECT_EQ(sent.size() % 2, 0);
}

// The 10 ms UI timer must fire at least ten times during the 400 ms echo, so waiting for the echo
// keeps the event loop running.
TEST_F(StatusPollerTest, WindowKeepsAnsweringWhileAnEchoIsOut)
{
    icmp.setDelayMs(400);
    connectTerminal();
    int uiTicks = 0;
    QTimer ui;
    QObject::connect(&ui, &QTimer::timeout, [&] { ++uiTicks; });
    ui.start(10);
    tick();
    EXPECT_GE(uiTicks, 10) << "the UI thread went on while the echo was out";
}

// The terminal closes while its 200 ms echo is out. When the tick ends, its slot has no miss and
// no Ping text is written to the now empty grid.
TEST_F(StatusPollerTest, TerminalGoneBeforeItsEchoReturnsIsLeftAlone)
{
    icmp.setDelayMs(200);
    LoopbackClient &terminal = connectTerminal();
    bool finished = false;
    QObject::connect(poller.get(), &StatusPoller::tickFinished, [&] { finished = true; });
    // Unlike tick(), tmStatusTimer() returns without waiting, so the disconnect lands while the
    // echo is out; tickFinished marks the end of the tick.
    poller->tmStatusTimer();
    terminal.disconnect();
    ASSERT_TRUE(waitUntil([&] { return server->connections().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_EQ(slotOf(QStringLiteral("127.0.0.5")).FailCount, 0);
    EXPECT_EQ(server->grid().cell(0, Col::Ping), QString());
}

// Ten misses put the terminal one miss from a drop. The held echo is released only after the old
// connection has closed and a new one from the same address is accepted. The new connection stays,
// its slot reads 200 with no misses, and its cell is TM:200, the text of a row with no echo yet.
TEST_F(StatusPollerTest, EchoSentBeforeAReconnectLeavesTheNewConnectionAlone)
{
    const QString ip = QStringLiteral("127.0.0.5");
    LoopbackClient &old = connectTerminal(ip);
    slotOf(ip).FailCount = 10; // the next miss would drop the terminal
    icmp.holdReplies();
    bool finished = false;
    QObject::connect(poller.get(), &StatusPoller::tickFinished, [&] { finished = true; });
    poller->tmStatusTimer();
    ASSERT_EQ(icmp.heldReplies(), 1);

    old.disconnect();
    ASSERT_TRUE(waitUntil([&] { return server->FindConnection(ip) < 0; }));
    connectTerminal(ip);
    icmp.releaseReplies();
    ASSERT_TRUE(waitUntil([&] { return finished; }));

    // The miss belonged to the closed connection.
    EXPECT_GE(server->FindConnection(ip), 0);
    EXPECT_EQ(slotOf(ip).FailCount, 0);
    EXPECT_EQ(slotOf(ip).PingTimeout, 200);
    EXPECT_EQ(pingCell(ip), "TM:200");
}

// Both terminals are one miss from a drop, and the first echo is held. The poll is switched off
// and the timer stopped before the release. So the released miss drops no one, .6 gets no echo,
// and the timer stays off.
TEST_F(StatusPollerTest, UntickingStatusAtivoStopsTheTickInFlight)
{
    const QString ip5 = QStringLiteral("127.0.0.5");
    const QString ip6 = QStringLiteral("127.0.0.6");
    connectTerminal(ip5);
    connectTerminal(ip6);
    slotOf(ip5).FailCount = 10;
    slotOf(ip6).FailCount = 10;
    icmp.holdReplies();
    bool finished = false;
    QObject::connect(poller.get(), &StatusPoller::tickFinished, [&] { finished = true; });
    poller->tmStatusTimer();
    ASSERT_EQ(icmp.heldReplies(), 1);

    view.statusActive = false;
    tmStatus.stop();
    icmp.releaseReplies();
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_GE(server->FindConnection(ip5), 0) << "no drop after the poll was switched off";
    EXPECT_GE(server->FindConnection(ip6), 0);
    EXPECT_EQ(icmp.requestCount(ip6), 0) << "the rest of the tick is not sent";
    EXPECT_FALSE(tmStatus.isActive());
}

// With a 60 s countdown running, each accept must leave remainingTime no higher than before, so an
// accept neither restarts nor stops a running poll.
TEST_F(StatusPollerTest, AcceptLeavesTheRunningPollsCountdownAlone)
{
    tmStatus.setInterval(60 * 1000);
    tmStatus.start();
    // Letting 30 ms pass first makes a restart visible as a jump back toward 60 s.
    ASSERT_TRUE(waitUntil([&] { return tmStatus.remainingTime() < 60 * 1000 - 30; }));
    for (int i = 0; i < 3; ++i) {
        const int before = tmStatus.remainingTime();
        LoopbackClient &terminal = connectTerminal(QStringLiteral("127.0.0.5"));
        EXPECT_TRUE(tmStatus.isActive());
        EXPECT_LE(tmStatus.remainingTime(), before) << "a reconnect restarted the countdown";
        terminal.disconnect();
        ASSERT_TRUE(waitUntil([&] { return server->connections().isEmpty(); }));
    }
}

// When echoes cannot be sent at all, eight ticks count no miss and the terminal stays connected.
// The reason shows in status panel 2.
TEST_F(StatusPollerTest, EchoesUnavailableNeverDropAndAreReportedOnce)
{
    icmp.setUnavailable(QStringLiteral("sem permissão"));
    connectTerminal();
    for (int i = 0; i < 8; ++i)
        tick();
    EXPECT_GE(server->FindConnection(QStringLiteral("127.0.0.5")), 0);
    EXPECT_EQ(slotOf(QStringLiteral("127.0.0.5")).FailCount, 0);
    EXPECT_EQ(view.statusPanels.value(2), "Ping indisponível: sem permissão");
}

// The address is not in the ARP listing, so its MAC stays unknown. Over 30 ticks with every echo
// answered, the ARP table is read again only on ticks 7, 14 and 21. That is one grid reset every
// seven ticks, and none after the third.
TEST_F(StatusPollerTest, UnresolvedMacResetsTheGridAtMostThreeTimes)
{
    const QString ip = QStringLiteral("127.0.0.9"); // not in the ARP listing
    icmp.setAnswered(ip, 1);
    connectTerminal(ip);
    ASSERT_EQ(server->grid().cell(0, Col::Mac), kMacUnknown);
    ASSERT_EQ(server->grid().rowAt(0).macState, TerminalRow::MacState::Unknown);
    // A rise in the host's ARP read count during a tick marks that tick as a grid reset.
    auto arpReads = [&] { return host.arpReads; };
    const auto before = arpReads();
    std::vector<int> resetTicks;
    for (int t = 1; t <= 30; ++t) {
        const auto reads = arpReads();
        tick();
        if (arpReads() > reads)
            resetTicks.push_back(t);
    }
    EXPECT_EQ(resetTicks, (std::vector<int>{7, 14, 21}));
    EXPECT_EQ(arpReads() - before, 3);
    EXPECT_EQ(server->autoReset().gridResets, 3);
}

// A row whose ARP listing failed is not counted as unresolved, so ten ticks neither count toward a
// reset nor trigger one.
TEST_F(StatusPollerTest, FailedArpListingDoesNotResetTheGrid)
{
    const QString ip = QStringLiteral("127.0.0.9");
    icmp.setAnswered(ip, 1);
    connectTerminal(ip);
    server->grid().editRow(0,
                           [](TerminalRow &r) { r.macState = TerminalRow::MacState::ListingFailed; });
    for (int t = 0; t < 10; ++t)
        tick();
    EXPECT_EQ(server->autoReset().gridResets, 0);
    EXPECT_EQ(server->autoReset().unresolvedTicks, 0);
}

// With a retry limit of 1, the second tick drops the terminal. With the biometric view on, the
// drop-mark callback gets its address exactly once.
TEST_F(StatusPollerTest, DroppedTerminalIsMarkedInTheBiometricGrid)
{
    session.retryLimit = 1;
    QStringList marked;
    poller->setBiometricDropMark([&](const QString &ip) { marked.append(ip); });
    connectTerminal();
    view.biometric = true;
    tick();
    tick();
    EXPECT_EQ(marked, QStringList({"127.0.0.5"}));
}

// The prompt starts at the current limit, 4 before any change. An answer of 2 sets and stores it.
// A non-numeric answer sets the limit to 4 while its text is still stored under Config/Retry, and
// a cancelled prompt changes nothing.
TEST_F(StatusPollerTest, RetryLimitIsAskedAndKept)
{
    prompts.inputAnswers.enqueue(QStringLiteral("2"));
    poller->NRetryClick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Configuração");
    EXPECT_EQ(prompts.shown[0].text, "Informe número de Retry.");
    EXPECT_EQ(prompts.shown[0].initialText, "4");
    EXPECT_EQ(session.retryLimit, 2);
    EXPECT_EQ(settings->readString("Config", "Retry"), "2");

    prompts.inputAnswers.enqueue(QStringLiteral("muitos"));
    poller->NRetryClick();
    EXPECT_EQ(prompts.shown[1].initialText, "2");
    EXPECT_EQ(session.retryLimit, 4);
    EXPECT_EQ(settings->readString("Config", "Retry"), "muitos");

    prompts.inputAnswers.enqueue(std::nullopt);
    poller->NRetryClick();
    EXPECT_EQ(session.retryLimit, 4);
}

// A valid interval is set, stored under Config/Status, and the timer is restarted. With the poll
// unticked, the interval still changes but the timer stays stopped.
TEST_F(StatusPollerTest, PollIntervalIsAskedSetAndKept)
{
    tmStatus.setInterval(2000);
    prompts.inputAnswers.enqueue(QStringLiteral("500"));
    poller->PedidoStatus1Click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Configuração");
    EXPECT_EQ(prompts.shown[0].text, "Informe valor timer de solicitação de Status [valor ms].");
    EXPECT_EQ(prompts.shown[0].initialText, "2000");
    EXPECT_EQ(tmStatus.interval(), 500);
    EXPECT_TRUE(tmStatus.isActive());
    EXPECT_EQ(settings->readString("Config", "Status"), "500");

    view.statusActive = false;
    prompts.inputAnswers.enqueue(QStringLiteral("700"));
    poller->PedidoStatus1Click();
    EXPECT_EQ(tmStatus.interval(), 700);
    EXPECT_FALSE(tmStatus.isActive());
}

// Text, zero and a negative value each bring an error box naming the input. Each also stops the
// timer, keeps the 2000 ms interval and writes no setting.
TEST_F(StatusPollerTest, PollIntervalThatIsNoNumberStopsThePollAndWritesNothing)
{
    for (const char *bad : {"abc", "0", "-5"}) {
        tmStatus.setInterval(2000);
        tmStatus.start();
        prompts.shown.clear();
        prompts.inputAnswers.enqueue(QString::fromLatin1(bad));
        poller->PedidoStatus1Click();
        // Two prompts are shown: the input box, then the error message.
        ASSERT_EQ(prompts.shown.size(), 2) << bad;
        EXPECT_EQ(prompts.shown[1].kind, ShownPrompt::Kind::Message);
        EXPECT_EQ(prompts.shown[1].caption, "Erro");
        EXPECT_TRUE(prompts.shown[1].text.contains(QString::fromLatin1(bad)));
        EXPECT_FALSE(tmStatus.isActive()) << bad;
        EXPECT_EQ(tmStatus.interval(), 2000);
        EXPECT_FALSE(settings->keyExists("Config", "Status"));
    }
}

} // namespace
