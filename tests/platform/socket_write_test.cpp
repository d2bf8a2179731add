#include "harness/loopback_client.h"
#include "platform/socket_write.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A connected pair on loopback: the program's side (accepted by a server) and
// the terminal's side (a loopback client that reads only when told to).
class SocketWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost));
        ASSERT_TRUE(m_terminal.connectTo(m_server.serverPort()));
        ASSERT_TRUE(waitUntil([this] { return m_server.hasPendingConnections(); }));
        m_program.reset(m_server.nextPendingConnection());
        ASSERT_NE(m_program, nullptr);
    }

    // Distinct bytes, so that a reordering or a lost piece shows.
    static QByteArray pattern(qsizetype size, char salt)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + salt) & 0xFF);
        return bytes;
    }

    QTcpServer m_server;
    LoopbackClient m_terminal;
    std::unique_ptr<QTcpSocket> m_program;
};

TEST_F(SocketWriteTest, SmallWriteLeavesNothingQueued)
{
    EXPECT_EQ(WriteNow(*m_program, "ab\r\n"), 4);
    EXPECT_EQ(m_program->bytesToWrite(), 0);
    EXPECT_TRUE(m_terminal.waitForData("ab\r\n"));
    EXPECT_EQ(m_terminal.received(), QByteArray("ab\r\n"));
    EXPECT_EQ(WriteNow(*m_program, QByteArray()), 0);
}

TEST_F(SocketWriteTest, WhatTheKernelRefusesIsQueuedAndArrivesInOrder)
{
    // More than any loopback send buffer holds, while the terminal reads nothing.
    const QByteArray first = pattern(32 * 1024 * 1024, 1);
    const QByteArray second = pattern(4096, 2);
    m_terminal.socket().setReadBufferSize(1); // the terminal side stops reading
    EXPECT_EQ(WriteNow(*m_program, first), first.size());
    EXPECT_GT(m_program->bytesToWrite(), 0);
    // Something is queued: this one must go behind it, not ahead.
    EXPECT_EQ(WriteNow(*m_program, second), second.size());
    m_terminal.socket().setReadBufferSize(0);
    const QByteArray expected = first + second;
    EXPECT_TRUE(waitUntil([&] { return m_terminal.received().size() >= expected.size(); }, 30000));
    EXPECT_TRUE(m_terminal.received() == expected);
}

TEST_F(SocketWriteTest, SocketThatIsNotConnectedRefuses)
{
    QTcpSocket unconnected;
    EXPECT_EQ(WriteNow(unconnected, "x"), -1);

    m_terminal.disconnect();
    ASSERT_TRUE(waitUntil([this] { return m_program->state() != QAbstractSocket::ConnectedState; }));
    EXPECT_EQ(WriteNow(*m_program, "x"), -1);
}

} // namespace
