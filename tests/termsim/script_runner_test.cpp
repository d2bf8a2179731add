/*
 * Runs scripts through ScriptRunner against two simulated terminals greeted by a loopback
 * GreetingServer. It checks what reaches the server, what the runner reports into its error
 * buffer, and its exit status. Scripts are fed whole with load() and closed with endInput(), or
 * line by line with addLine(). The runner emits finished(status) on quit or on an error, and
 * inputDone when input runs out without either. Commands act on the terminal chosen by terminal N
 * or all: expect waits for text, send and key type, and dump prints the display and port logs.
 */
#include "greeting_server.h"
#include "harness/loopback_client.h"
#include "script_runner.h"
#include "sim_terminal.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The timeout for connections and waits; run() allows three times this.
constexpr int kTimeoutMs = 5000;

// Two terminals on a greeting server, a runner over them, and its output.
class ScriptRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        for (const char *source : {"127.0.0.5", "127.0.1.5"}) {
            SimTerminalSettings s;
            s.number = int(terminals.size()) + 1;
            s.source = QHostAddress(QString::fromLatin1(source));
            s.port = server.port();
            s.reconnectDelayMs = 100;
            terminals.push_back(std::make_unique<SimTerminal>(s));
        }
        out.open(QIODevice::ReadWrite);
        err.open(QIODevice::ReadWrite);
        runner = std::make_unique<ScriptRunner>(
            QList<SimTerminal *>{terminals[0].get(), terminals[1].get()}, &out, &err);
        for (auto &t : terminals)
            ASSERT_TRUE(t->start());
    }

    // Runs script to its end; the exit status, or -1 when it neither finished nor ran out.
    int run(const QByteArray &script)
    {
        QSignalSpy finished(runner.get(), &ScriptRunner::finished);
        QSignalSpy done(runner.get(), &ScriptRunner::inputDone);
        if (runner->load(script))
            runner->endInput();
        // Ends on whichever comes first: a quit gives finished with its status, and running out of
        // input gives inputDone.
        waitUntil([&] { return !finished.isEmpty() || !done.isEmpty(); }, 3 * kTimeoutMs);
        if (!finished.isEmpty())
            return finished.first().first().toInt();
        // No signal at all within the wait gives -1.
        return done.isEmpty() ? -1 : 0;
    }

    QTcpSocket *peer(const QString &address) const
    {
        for (const auto &p : server.peers()) {
            // Returns the first connection from address, the oldest.
            if (p.address == address && p.socket)
                return p.socket;
        }
        return nullptr;
    }

    GreetingServer server;
    std::vector<std::unique_ptr<SimTerminal>> terminals;
    QBuffer out;
    QBuffer err;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, SendsTextAndKeysOnceTheGreetingShows)
{
    // The # line is counted but does nothing. key f1 up sends 0x81 then ESC [ A, <13> sends CR,
    // and nothing after quit runs.
    EXPECT_EQ(run("# wait for the server's greeting, then type\n"
                  "expect 127.0.0.5\n"
                  "key f1 up\n"
                  "send OK<13>\n"
                  "quit\n"
                  "send never\n"),
              ScriptRunner::kExitOk);
    ASSERT_TRUE(waitUntil([&] { return server.receivedFromAll() == "\x81\x1b[AOK\r"; }, kTimeoutMs))
        << server.receivedFromAll().toStdString();
    EXPECT_EQ(err.data(), "");
}

TEST_F(ScriptRunnerTest, TerminalAllAddressesEveryTerminal)
{
    // After terminal 2, only the second terminal gets y. It receives xy and the first receives x,
    // three bytes in all.
    EXPECT_EQ(run("terminal all\nexpect AABBCC\nsend x\nterminal 2\nsend y\nquit\n"),
              ScriptRunner::kExitOk);
    ASSERT_TRUE(waitUntil([&] { return server.receivedFromAll().size() == 3; }, kTimeoutMs));
    for (const auto &peer : server.peers())
        EXPECT_EQ(peer.received, peer.address == "127.0.1.5" ? "xy" : "x")
            << peer.address.toStdString();
}

TEST_F(ScriptRunnerTest, ExpectTimesOutWithStatusOneAndSaysWhere)
{
    EXPECT_EQ(run("expect 127.0.0.5\n\nexpect NOT ON SCREEN 200\nquit\n"),
              ScriptRunner::kExitExpectFailed);
    const QString message = QString::fromLocal8Bit(err.data());
    EXPECT_TRUE(
        message.contains("line 3: expect \"NOT ON SCREEN\" not seen within 200 ms on terminal 1"))
        << message.toStdString();
}

TEST_F(ScriptRunnerTest, ExpectWaitsForDataThatArrivesLater)
{
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 2; }, kTimeoutMs));
    // Writes 200 ms after the script starts, and expect LATE must wait for it and finish well
    // before its 4000 ms limit.
    QTimer::singleShot(200, [&] { peer("127.0.0.5")->write("LATE"); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(run("terminal 1\nexpect LATE 4000\nquit\n"), ScriptRunner::kExitOk);
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST_F(ScriptRunnerTest, ExpectOnAllNeedsEveryTerminal)
{
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 2; }, kTimeoutMs));
    peer("127.0.0.5")->write("ONE");
    // Only terminal 1 got ONE, so expect on all fails and the report names terminal 2 alone.
    EXPECT_EQ(run("terminal all\nexpect ONE 300\nquit\n"), ScriptRunner::kExitExpectFailed);
    const QString message = QString::fromLocal8Bit(err.data());
    EXPECT_TRUE(message.contains("on terminal 2 (127.0.1.5)")) << message.toStdString();
    EXPECT_FALSE(message.contains("terminal 1")) << message.toStdString();
}

TEST_F(ScriptRunnerTest, ExpectMatchesTextWrappedAcrossRows)
{
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 2; }, kTimeoutMs));
    for (const auto &peer : server.peers())
        peer.socket->write("\x1b[3;1H0123456789ABCDEFGHIJ");
    // The expect after clear still matches, since the text is still on the display.
    EXPECT_EQ(run("terminal all\nexpect DEFGHI\nclear\nexpect DEFGHI 100\nquit\n"),
              ScriptRunner::kExitOk);
}

TEST_F(ScriptRunnerTest, ClearForgetsReceivedBytesSoOldDataDoesNotMatch)
{
    // [H came only in the greeting's bytes. Once clear drops the received bytes, the expect cannot
    // find it and times out.
    EXPECT_EQ(run("expect AABB\nclear\nexpect [H 200\nquit\n"), ScriptRunner::kExitExpectFailed);
}

TEST_F(ScriptRunnerTest, BadLinesAreAllReportedAndNothingRuns)
{
    EXPECT_EQ(run("send first\nbogus\nwait x\nquit\n"), ScriptRunner::kExitScriptError);
    const QString message = QString::fromLocal8Bit(err.data());
    EXPECT_TRUE(message.contains("line 2: unknown command \"bogus\"")) << message.toStdString();
    EXPECT_TRUE(message.contains("line 3: ")) << message.toStdString();
    // A 200 ms pause gives any stray send time to arrive before checking that none did.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(server.receivedFromAll().isEmpty());
}

TEST_F(ScriptRunnerTest, BadLineFromStandardInputStopsTheRunWithItsNumber)
{
    QSignalSpy finished(runner.get(), &ScriptRunner::finished);
    runner->addLine("# typed by hand");
    runner->addLine("wait 10");
    runner->addLine("sendd x");
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, kTimeoutMs));
    EXPECT_EQ(finished.first().first().toInt(), ScriptRunner::kExitScriptError);
    EXPECT_TRUE(err.data().startsWith("line 3: unknown command")) << err.data().toStdString();
}

TEST_F(ScriptRunnerTest, DumpShowsTheFramedDisplayAndPortLogs)
{
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 2; }, kTimeoutMs));
    // The bytes between ESC[5i and ESC[4i go to the port log named l, chosen by the sequence
    // before them, and not to the display.
    peer("127.0.0.5")->write("\x1b[?24l\x1b[5iPAPER\r\n\x1b[4i");
    EXPECT_EQ(run("terminal 1\nexpect PAPER\ndump\nquit\n"), ScriptRunner::kExitOk);
    // The greeting fills two of the 16-column rows, and the cursor stays after the 12-character
    // suffix at row 2, column 13. Control bytes appear as decimal codes in angle brackets.
    const QByteArray expected = "terminal 1 (127.0.0.5) connected, connections 1\n"
                                "+----------------+\n"
                                "|127.0.0.5       |\n"
                                "|AABBCCDDEEFF    |\n"
                                "|                |\n"
                                "|                |\n"
                                "+----------------+\n"
                                "cursor 2,13\n"
                                "port l: PAPER<13><10>\n";
    EXPECT_EQ(out.data(), expected);
}

TEST_F(ScriptRunnerTest, DumpNamesTheOutputCodes)
{
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 2; }, kTimeoutMs));
    // The length is given because the data holds a zero byte: 6+4+1+4 twice, plus 6+4+5+4+2, gives
    // 51.
    peer("127.0.0.5")
        ->write(QByteArray("\x1b[?24c\x1b[5i\x0d\x1b[4i\x1b[?24c\x1b[5i\x00\x1b[4i"
                           "\x1b[?24c\x1b[5i\x0e\x0b\x07\x0f\x09\x1b[4iOK",
                           51));
    EXPECT_EQ(run("terminal 1\nexpect OK\ndump\nquit\n"), ScriptRunner::kExitOk);
    EXPECT_TRUE(out.data().contains("port c: <13><0><14><11><7><15><9>\n"))
        << out.data().toStdString();
    // Each output code gets its name in the outputs line; 9 has none and stays <9>.
    EXPECT_TRUE(out.data().endsWith("outputs: vermelho acende verde amarelo lilas apaga <9>\n"))
        << out.data().toStdString();
}

TEST_F(ScriptRunnerTest, SilentTerminalSendsNothingAndSaysSo)
{
    EXPECT_EQ(run("expect AABB\nsilent on\nsend lost\nsilent off\nsend kept\nquit\n"),
              ScriptRunner::kExitOk);
    ASSERT_TRUE(waitUntil([&] { return server.receivedFromAll() == "kept"; }, kTimeoutMs));
    EXPECT_TRUE(err.data().contains("line 3: terminal 1 (127.0.0.5) is silent; nothing sent"))
        << err.data().toStdString();
}

TEST_F(ScriptRunnerTest, ReconnectAndDisconnectReachTheServer)
{
    // reconnect makes a second connection from terminal 2, and disconnect then leaves only
    // terminal 1's connection open.
    EXPECT_EQ(run("terminal 2\nexpect AABB\nreconnect\nexpect AABB\ndisconnect\nquit\n"),
              ScriptRunner::kExitOk);
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 1; }, kTimeoutMs));
    int fromSecond = 0;
    for (const auto &peer : server.peers())
        fromSecond += peer.address == "127.0.1.5";
    EXPECT_EQ(fromSecond, 2);
    EXPECT_FALSE(terminals[1]->isConnected());
}

TEST_F(ScriptRunnerTest, ScriptWithoutQuitEndsInputButNotTheRun)
{
    QSignalSpy finished(runner.get(), &ScriptRunner::finished);
    // Without quit the input just runs out: run() returns 0 through inputDone, and finished is
    // never emitted.
    EXPECT_EQ(run("wait 1\n"), 0);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(runner->isFinished());
}

} // namespace
