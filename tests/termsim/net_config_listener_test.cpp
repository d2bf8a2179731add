// A simulated terminal's port 4444 on loopback: its own frame moves it to a new
// address and server after a pause, other frames change nothing.

#include "harness/loopback_client.h"
#include "network/net_config_frame.h"
#include "net_config_listener.h"
#include "sim_options.h"
#include "sim_terminal.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// The pause the listener takes before the terminal reconnects; the first test checks that the move
// takes at least this long.
constexpr int kRebootMs = 300;
// The terminal's MAC as it is written in frames, without separators, while the listener is given
// it with colons in lower case and still matches.
const QString kMac = QStringLiteral("02B4E6000044");

// Each test has an address of its own: tests run in parallel processes and
// port 4444 is shared for broadcasts.
class NetConfigListenerTest : public ::testing::Test
{
protected:
    void start(const QString &own)
    {
        m_own = own;
        // Both servers take ports picked by the system on 127.0.0.1. The terminal starts on the
        // first, and frames point it at the second.
        ASSERT_TRUE(m_first.listen(QHostAddress("127.0.0.1"), 0));
        ASSERT_TRUE(m_second.listen(QHostAddress("127.0.0.1"), 0));
        SimTerminalSettings s;
        s.source = QHostAddress(own);
        s.port = m_first.serverPort();
        // A short delay, so the reconnect after the reboot comes quickly.
        s.reconnectDelayMs = 100;
        m_terminal = std::make_unique<SimTerminal>(s);
        m_listener = std::make_unique<NetConfigListener>(
            *m_terminal, NetConfigOptions{"02:b4:e6:00:00:44", kRebootMs, false, false});
        QString error;
        ASSERT_TRUE(m_listener->listen(&error)) << error.toStdString();
        ASSERT_TRUE(m_terminal->start());
        // start returns only once the terminal holds a connection, so every test begins connected.
        ASSERT_TRUE(waitUntil([&] { return m_terminal->isConnected(); }));
    }

    QByteArray frame(const QString &mac, const QString &ip, quint16 port,
                     const QString &mask = "255.255.255.0")
    {
        return NetConfigFrame(
            {mac, ip, "1001", "127.0.0.1", QString::number(port), mask, "0.0.0.0", "", ""},
            NetConfigForm::Unicast);
    }
    void sendUdp(const QByteArray &bytes)
    {
        QUdpSocket udp;
        // Sent to the test's own address on the shared port, so only this test's listener takes
        // it.
        udp.writeDatagram(bytes, QHostAddress(m_own), kNetConfigPort);
        udp.waitForBytesWritten(1000);
    }
    // The address the terminal's next connection to the second server comes from.
    QString secondServerPeer(int timeoutMs = 5000)
    {
        if (!waitUntil([&] { return m_second.hasPendingConnections(); }, timeoutMs))
            return {};
        // Returns an empty string when nothing connects within timeoutMs, which the refusal test
        // relies on.
        return m_second.nextPendingConnection()->peerAddress().toString();
    }

    QString m_own;
    QTcpServer m_first;
    QTcpServer m_second;
    std::unique_ptr<SimTerminal> m_terminal;
    std::unique_ptr<NetConfigListener> m_listener;
};

TEST_F(NetConfigListenerTest, OwnFrameMovesTheTerminalAfterAReboot)
{
    ASSERT_NO_FATAL_FAILURE(start("127.44.1.5"));
    QElapsedTimer clock;
    clock.start();
    sendUdp(frame(kMac, "127.44.1.6", m_second.serverPort()));
    // The terminal is offline while rebooting. It then connects from its new address to the second
    // server, after at least kRebootMs.
    ASSERT_TRUE(waitUntil([&] { return m_listener->isRebooting(); }));
    EXPECT_FALSE(m_terminal->isConnected()) << "away while it restarts";
    EXPECT_EQ(secondServerPeer(), "127.44.1.6");
    EXPECT_GE(clock.elapsed(), kRebootMs);

    // It now listens on its new address only.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress("127.44.1.6"), kNetConfigPort);
    EXPECT_TRUE(probe.waitForConnected(2000));
}

TEST_F(NetConfigListenerTest, FrameOverTcpIsTakenToo)
{
    ASSERT_NO_FATAL_FAILURE(start("127.44.2.5"));
    QTcpSocket tcp;
    tcp.connectToHost(QHostAddress(m_own), kNetConfigPort);
    ASSERT_TRUE(tcp.waitForConnected(2000));
    const QByteArray bytes = frame(kMac, "127.44.2.7", m_second.serverPort());
    // The frame arrives in two TCP writes 50 ms apart, and the listener must join them before
    // reading.
    tcp.write(bytes.left(10));
    tcp.flush();
    QTest::qWait(50);
    tcp.write(bytes.mid(10));
    EXPECT_EQ(secondServerPeer(), "127.44.2.7");
}

TEST_F(NetConfigListenerTest, OtherFramesChangeNothing)
{
    ASSERT_NO_FATAL_FAILURE(start("127.44.3.5"));
    sendUdp(frame("02B4E6000045", "127.44.3.8", m_second.serverPort()));
    sendUdp(frame(kMac, "127.44.3.8", m_second.serverPort(), "255.0.255.0"));
    sendUdp(frame(kMac, "10.231.0.8", m_second.serverPort()));
    // The literal is split so that the hex escape \x82 does not take the digits after it.
    sendUdp("\x82"
            "02B4E6000044;127.44.0.8\x83");
    // Three pause lengths, 900 ms, pass without any connection to the second server, showing that
    // no frame moved the terminal.
    EXPECT_EQ(secondServerPeer(kRebootMs * 3), "");
    EXPECT_FALSE(m_listener->isRebooting());
    EXPECT_TRUE(m_terminal->isConnected());
}

TEST(NetConfigOptions, OneMacPerTerminal)
{
    const auto parse = [](const QStringList &extra) {
        return SimOptions::parse(QStringList{"termsim", "--server", "127.0.0.1:1001"} + extra);
    };
    const SimOptions two =
        parse({"--source", "127.0.0.5,127.0.0.6", "--mac", "02:b4:e6:00:00:01,02-B4-E6-00-00-02"});
    EXPECT_TRUE(two.error.isEmpty()) << two.error.toStdString();
    EXPECT_EQ(two.macs, (QStringList{"02B4E6000001", "02B4E6000002"}));
    // 3000 ms is the pause when --reboot-ms is not given.
    EXPECT_EQ(two.rebootMs, 3000);
    // These are errors: one MAC for two terminals, and a MAC of ten hex digits instead of twelve.
    EXPECT_FALSE(parse({"--count", "2", "--mac", "02b4e6000001"}).error.isEmpty());
    EXPECT_FALSE(parse({"--mac", "02b4e60000"}).error.isEmpty());
    EXPECT_FALSE(parse({"--net-apply"}).error.isEmpty()) << "needs --mac";
    EXPECT_EQ(parse({"--mac", "02b4e6000001", "--reboot-ms", "50"}).rebootMs, 50);
}

} // namespace
