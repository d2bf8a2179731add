/*
 * Runs single SimTerminal instances against a GreetingServer on loopback and checks connecting,
 * sending, reconnecting, silence, logging and reboot. SetUp makes the fixture's server listen, and
 * settings() points each terminal at it from its own 127.x source address with a 100 ms reconnect
 * pause. Tests poll with waitUntil instead of blocking on signals. They check the server's peer
 * list, which keeps closed peers while openCount counts the open ones, against the terminal's
 * display rows, its raw received bytes and its connection count.
 */
#include "greeting_server.h"
#include "harness/loopback_client.h"
#include "sim_terminal.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Upper bound for each poll below; a wait that reaches it fails the ASSERT or EXPECT wrapped
// around it.
constexpr int kTimeoutMs = 5000;

class SimTerminalTest : public ::testing::Test
{
protected:
    // If listening fails, the ASSERT ends the test here, so no test runs against a server with no
    // port.
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Each terminal binds its own source address, and the server records peers by that address.
    // Tests that need two distinct terminals pass a second address.
    SimTerminalSettings settings(const char *source = "127.0.0.5") const
    {
        SimTerminalSettings s;
        s.source = QHostAddress(QString::fromLatin1(source));
        s.server = QHostAddress::LocalHost;
        // Read after listen() so the terminal dials whatever port the server actually took.
        s.port = server.port();
        // The short pause keeps the reconnect tests quick; the fixed 300 ms and 500 ms waits below
        // are measured against it.
        s.reconnectDelayMs = 100;
        return s;
    }

    GreetingServer server;
};

TEST_F(SimTerminalTest, ConnectsFromItsOwnAddressAndShowsTheGreeting)
{
    SimTerminal first(settings("127.0.0.5"));
    SimTerminal second(settings("127.0.1.5"));
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(waitUntil(
        [&] {
            // The server writes the peer's address and then its greeting, so row 0 shows where the
            // connection came from and row 1 the greeting. Waiting on both terminals means both
            // have connected and been answered.
            return first.display().row(1).startsWith("AABBCCDDEEFF") &&
                   second.display().row(1).startsWith("AABBCCDDEEFF");
        },
        kTimeoutMs));

    QStringList addresses;
    for (const auto &p : server.peers())
        addresses.append(p.address);
    // The two start() calls race, so peers can arrive in either order; sorting makes the
    // comparison order-free.
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{"127.0.0.5", "127.0.1.5"}));
    // Rows are padded to the 16-column width: nine characters of address plus seven spaces.
    EXPECT_EQ(first.display().row(0), "127.0.0.5       ");
    EXPECT_EQ(second.display().row(0), "127.0.1.5       ");
    // received() holds the bytes as they arrived, control sequences included, not the rendered
    // screen.
    EXPECT_TRUE(first.received().startsWith("\x1b[H\x1b[J127.0.0.5\r\n"));
    EXPECT_EQ(first.connectionCount(), 1);
}

TEST_F(SimTerminalTest, SendsBytesToTheServer)
{
    SimTerminal t(settings());
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(waitUntil([&] { return t.isConnected(); }, kTimeoutMs));
    // Non-ASCII and escape bytes go out; the exact comparison below shows they reach the server
    // byte for byte.
    EXPECT_TRUE(t.send("\x81\x1b[A"));
    ASSERT_TRUE(waitUntil([&] { return server.receivedFromAll() == "\x81\x1b[A"; }, kTimeoutMs));
}

TEST_F(SimTerminalTest, ConnectsAgainAfterTheServerClosesIt)
{
    SimTerminal t(settings());
    // The spy is attached before start() so that a disconnect at any moment is counted.
    QSignalSpy lost(&t, &SimTerminal::disconnected);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 1; }, kTimeoutMs));

    server.peers().first().socket->disconnectFromHost();
    ASSERT_TRUE(
        waitUntil([&] { return server.peers().size() == 2 && t.isConnected(); }, kTimeoutMs));
    // One drop gives one signal. The closed peer stays in the list, so a size of 2 means a second
    // connection from the same address.
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(t.connectionCount(), 2);
    EXPECT_EQ(server.peers().at(1).address, "127.0.0.5");
}

TEST_F(SimTerminalTest, KeepsTryingWhileTheServerIsDown)
{
    // The port is saved before close() so that a new server can take the same one the terminal
    // keeps dialling.
    const quint16 port = server.port();
    SimTerminal t(settings());
    server.close();
    ASSERT_TRUE(t.start());
    waitUntil([] { return false; }, 300); // several refused attempts
    EXPECT_FALSE(t.isConnected());

    GreetingServer later;
    ASSERT_TRUE(later.listen(port));
    ASSERT_TRUE(waitUntil([&] { return t.display().row(0).startsWith("127.0.0.5"); }, kTimeoutMs));
}

TEST_F(SimTerminalTest, StaysDownAfterDisconnectUntilReconnect)
{
    SimTerminal t(settings());
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 1; }, kTimeoutMs));

    t.disconnectAndStayDown();
    // openCount falls to 0 while the closed peer's entry stays, so the peer count below shows that
    // no new connection was made.
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 0; }, kTimeoutMs));
    // Five reconnect pauses pass without a new connection.
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(server.peers().size(), 1);
    // send() fails while the terminal is held down.
    EXPECT_FALSE(t.send("x"));

    t.reconnect();
    ASSERT_TRUE(waitUntil([&] { return server.openCount() == 1 && server.peers().size() == 2; },
                          kTimeoutMs));
}

TEST_F(SimTerminalTest, ReconnectClosesTheOldConnectionAndOpensANewOne)
{
    SimTerminal t(settings());
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(waitUntil([&] { return t.isConnected(); }, kTimeoutMs));

    // Written just before reconnect(); the first peer's received bytes show it still arrived on
    // the old connection.
    t.send("before");
    t.reconnect();
    ASSERT_TRUE(waitUntil([&] { return server.peers().size() == 2 && server.openCount() == 1; },
                          kTimeoutMs));
    EXPECT_EQ(server.peers().at(0).received, "before");
    EXPECT_TRUE(server.peers().at(1).socket);
    ASSERT_TRUE(waitUntil([&] { return t.isConnected(); }, kTimeoutMs));
    EXPECT_EQ(t.connectionCount(), 2);
}

TEST_F(SimTerminalTest, SilentTerminalNeitherSendsNorReadsUntilItWakes)
{
    SimTerminal t(settings());
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(waitUntil([&] { return t.display().row(1).startsWith("AABB"); }, kTimeoutMs));
    const QByteArray before = t.received();

    // A silent terminal neither sends nor reads its socket, yet it stays connected.
    t.setSilent(true);
    EXPECT_FALSE(t.send("key"));
    // More than the kernel buffers hold: a terminal that does not read makes
    // the server's writes back up, as a hung terminal would.
    const QByteArray flood(16 * 1024 * 1024, 'x');
    QTcpSocket *peer = server.peers().first().socket;
    peer->write(flood);
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(t.received(), before);
    EXPECT_GT(peer->bytesToWrite(), 0);
    EXPECT_TRUE(server.receivedFromAll().isEmpty());
    EXPECT_TRUE(t.isConnected());

    // Waking drains the backlog. The last 64 bytes being 'x' shows the flood's tail arrived, and
    // the wait is four times longer for 16 MiB.
    t.setSilent(false);
    ASSERT_TRUE(waitUntil(
        [&] { return peer->bytesToWrite() == 0 && t.received().endsWith(QByteArray(64, 'x')); },
        4 * kTimeoutMs));
    EXPECT_TRUE(t.send("awake"));
    ASSERT_TRUE(waitUntil([&] { return server.receivedFromAll() == "awake"; }, kTimeoutMs));
}

TEST_F(SimTerminalTest, AppendsEveryReceivedByteToItsLogFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto s = settings();
    s.logDir = dir.path();
    SimTerminal t(s);
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(waitUntil([&] { return t.received().endsWith("AABBCCDDEEFF"); }, kTimeoutMs));
    // The second connection's bytes must be appended to the same log, so the file still equals
    // everything received().
    t.reconnect();
    ASSERT_TRUE(waitUntil(
        [&] { return t.connectionCount() == 2 && t.received().count("AABBCCDDEEFF") == 2; },
        kTimeoutMs));

    QFile log(t.logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), t.received());
    // The log name is built from the terminal number, here 1, and the source address.
    EXPECT_TRUE(t.logFilePath().endsWith("terminal-1-127.0.0.5.log"));
}

TEST_F(SimTerminalTest, RefusesToStartWhenTheLogCannotBeOpened)
{
    auto s = settings();
    // The folder cannot exist, so opening the log fails and start() must return false with the
    // path in the error.
    s.logDir = QStringLiteral("/nonexistent/folder");
    SimTerminal t(s);
    QString error;
    EXPECT_FALSE(t.start(&error));
    EXPECT_TRUE(error.contains("terminal-1-127.0.0.5.log")) << error.toStdString();
    waitUntil([] { return false; }, 100);
    // No peer after the pause shows that a failed start never dialled the server.
    EXPECT_TRUE(server.peers().isEmpty());
}

TEST_F(SimTerminalTest, RebootBlanksTheDisplayAndComesBack)
{
    SimTerminal t(settings());
    ASSERT_TRUE(t.start());
    ASSERT_TRUE(waitUntil([&] { return t.display().row(1).startsWith("AABB"); }, kTimeoutMs));
    t.reboot();
    // Reboot clears the display at once: 4x16 gives 64 blank cells, before the terminal
    // reconnects.
    EXPECT_EQ(t.display().text(), QByteArray(64, ' '));
    ASSERT_TRUE(
        waitUntil([&] { return t.connectionCount() == 2 && t.display().row(1).startsWith("AABB"); },
                  kTimeoutMs));
}

} // namespace
