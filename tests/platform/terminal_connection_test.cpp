#include "harness/loopback_client.h"
#include "platform/readiness_watch.h"
#include "platform/terminal_connection.h"
#include "platform/terminal_listener.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Terminals on loopback (each from its own source address, reading only when
// told to) and the program's side of each, accepted by a TerminalListener.
class TerminalConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_listener.listen(QHostAddress::LocalHost)); }

    // A connected pair; the terminal is terminals[i], the program's side the
    // returned connection.
    TerminalConnection *connectTerminal(const QString &source)
    {
        m_terminals.push_back(std::make_unique<LoopbackClient>(source));
        if (!m_terminals.back()->connectTo(m_listener.serverPort()))
            return nullptr;
        QList<qintptr> accepted;
        if (!waitUntil([&] {
                accepted += m_listener.takeAccepted();
                return !accepted.isEmpty();
            }))
            return nullptr;
        m_connections.push_back(std::make_unique<TerminalConnection>(accepted.first(), m_watch));
        return m_connections.back().get();
    }

    LoopbackClient &terminal(size_t i) { return *m_terminals.at(i); }

    // Distinct bytes, so that a reordering or a lost piece shows.
    static QByteArray pattern(qsizetype size, char salt)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + salt) & 0xFF);
        return bytes;
    }

    ReadinessWatch m_watch;
    TerminalListener m_listener;
    std::vector<std::unique_ptr<LoopbackClient>> m_terminals;
    std::vector<std::unique_ptr<TerminalConnection>> m_connections;
};

TEST_F(TerminalConnectionTest, KnowsTheTerminalsAddressAndSmallWritesLeaveNothingQueued)
{
    TerminalConnection *program = connectTerminal(QStringLiteral("127.0.3.7"));
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isOpen());
    EXPECT_EQ(program->peerAddress(), QHostAddress(QStringLiteral("127.0.3.7")));

    EXPECT_EQ(program->write("ab\r\n"), 4);
    EXPECT_EQ(program->bytesToWrite(), 0);
    EXPECT_EQ(program->write(QByteArray()), 0);
    EXPECT_TRUE(terminal(0).waitForData("ab\r\n"));
    EXPECT_EQ(terminal(0).received(), QByteArray("ab\r\n"));
}

TEST_F(TerminalConnectionTest, WhatTheKernelRefusesIsQueuedAndArrivesInOrder)
{
    TerminalConnection *program = connectTerminal(QStringLiteral("127.0.3.8"));
    ASSERT_NE(program, nullptr);
    // More than any loopback send buffer holds, while the terminal reads nothing.
    const QByteArray first = pattern(32 * 1024 * 1024, 1);
    const QByteArray second = pattern(4096, 2);
    terminal(0).socket().setReadBufferSize(1); // the terminal side stops reading
    EXPECT_EQ(program->write(first), first.size());
    EXPECT_GT(program->bytesToWrite(), 0);
    // Something is queued: this one must go behind it, not ahead.
    EXPECT_EQ(program->write(second), second.size());
    terminal(0).socket().setReadBufferSize(0);
    const QByteArray expected = first + second;
    EXPECT_TRUE(
        waitUntil([&] { return terminal(0).received().size() >= expected.size(); }, 30000));
    EXPECT_TRUE(terminal(0).received() == expected);
    EXPECT_EQ(program->bytesToWrite(), 0);
}

TEST_F(TerminalConnectionTest, AFloodArrivesWholeInBoundedChunks)
{
    TerminalConnection *program = connectTerminal(QStringLiteral("127.0.3.9"));
    ASSERT_NE(program, nullptr);
    QByteArray arrived;
    qsizetype largest = 0;
    QObject::connect(program, &TerminalConnection::received, [&](const QByteArray &chunk) {
        arrived += chunk;
        largest = std::max(largest, chunk.size());
    });
    const QByteArray flood = pattern(1024 * 1024, 3);
    terminal(0).send(flood);
    EXPECT_TRUE(waitUntil([&] { return arrived.size() >= flood.size(); }, 30000));
    EXPECT_TRUE(arrived == flood);
    EXPECT_LE(largest, TerminalConnection::kReadChunk);
}

TEST_F(TerminalConnectionTest, ATerminalThatLeavesIsHeardToTheEndThenClosedOnce)
{
    TerminalConnection *program = connectTerminal(QStringLiteral("127.0.3.10"));
    ASSERT_NE(program, nullptr);
    QStringList heard;
    QObject::connect(program, &TerminalConnection::received,
                     [&](const QByteArray &chunk) { heard << QString::fromLatin1(chunk); });
    QObject::connect(program, &TerminalConnection::closed, [&] { heard << QStringLiteral("closed"); });
    terminal(0).send("bye");
    terminal(0).disconnect();
    ASSERT_TRUE(waitUntil([&] { return heard.contains(QStringLiteral("closed")); }));
    // Nothing more comes of it while the owner has not closed its side yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, QStringList({QStringLiteral("bye"), QStringLiteral("closed")}));
    EXPECT_EQ(program->write("x"), -1);
}

TEST_F(TerminalConnectionTest, WritingToATerminalThatWentAwayReportsClosedOnce)
{
    TerminalConnection *program = connectTerminal(QStringLiteral("127.0.3.11"));
    ASSERT_NE(program, nullptr);
    int closed = 0;
    QObject::connect(program, &TerminalConnection::closed, [&] { ++closed; });
    // The terminal goes away while the program goes on writing to it.
    terminal(0).socket().abort();
    ASSERT_TRUE(waitUntil([&] {
        program->write(pattern(64 * 1024, 4));
        return closed > 0;
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
}

TEST_F(TerminalConnectionTest, AConnectionThatIsNotOpenRefusesAndStaysSilent)
{
    TerminalConnection never(-1, m_watch);
    EXPECT_FALSE(never.isOpen());
    EXPECT_EQ(never.write("x"), -1);

    TerminalConnection *program = connectTerminal(QStringLiteral("127.0.3.12"));
    ASSERT_NE(program, nullptr);
    bool heard = false;
    QObject::connect(program, &TerminalConnection::received, [&] { heard = true; });
    QObject::connect(program, &TerminalConnection::closed, [&] { heard = true; });
    program->abort();
    EXPECT_FALSE(program->isOpen());
    EXPECT_EQ(program->write("x"), -1);
    terminal(0).send("late");
    EXPECT_TRUE(terminal(0).waitForDisconnect());
    QCoreApplication::processEvents();
    EXPECT_FALSE(heard);
}

// Two terminals ready in the same turn of the event loop, each of whose
// handlers closes the other (aborted, or destroyed outright): the one closed
// first is not heard from again, although the watch had already found it ready.
TEST_F(TerminalConnectionTest, AConnectionClosedDuringATurnIsNotHeardFromInThatTurn)
{
    enum class Closing { Abort, Destroy };
    for (const Closing closing : {Closing::Abort, Closing::Destroy}) {
        SCOPED_TRACE(closing == Closing::Abort ? "abort" : "destroy");
        m_connections.clear();
        m_terminals.clear();
        TerminalConnection *a = connectTerminal(QStringLiteral("127.0.3.13"));
        TerminalConnection *b = connectTerminal(QStringLiteral("127.0.3.14"));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        int heard = 0;
        auto closeOther = [&](size_t other) {
            ++heard;
            if (closing == Closing::Abort)
                m_connections.at(other)->abort();
            else
                m_connections.at(other).reset();
        };
        for (size_t i = 0; i < 2; ++i) {
            TerminalConnection *own = m_connections.at(i).get();
            QObject::connect(own, &TerminalConnection::received, [&, i] { closeOther(1 - i); });
            QObject::connect(own, &TerminalConnection::closed, [&] { ++heard; });
        }
        // Loopback delivers at once: both are ready before the loop runs again.
        terminal(0).send("1");
        terminal(1).send("2");
        terminal(0).socket().flush();
        terminal(1).socket().flush();
        ASSERT_TRUE(waitUntil([&] { return heard > 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(heard, 1);
    }
}

TEST(TerminalListenerTest, HandsOnEveryAcceptedDescriptorAndClosesTheUntaken)
{
    auto listener = std::make_unique<TerminalListener>();
    ASSERT_TRUE(listener->listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<LoopbackClient>> terminals;
    int announced = 0;
    QObject::connect(listener.get(), &QTcpServer::newConnection, [&] { ++announced; });
    for (int i = 0; i < 3; ++i) {
        terminals.push_back(
            std::make_unique<LoopbackClient>(QStringLiteral("127.0.4.%1").arg(i + 1)));
        ASSERT_TRUE(terminals.back()->connectTo(listener->serverPort()));
    }
    ASSERT_TRUE(waitUntil([&] { return announced == 3; }));
    QList<qintptr> taken = listener->takeAccepted();
    EXPECT_EQ(taken.size(), 3);
    EXPECT_TRUE(listener->takeAccepted().isEmpty());
    ReadinessWatch watch;
    for (const qintptr descriptor : taken) {
        const TerminalConnection closing(descriptor, watch); // closes it again
    }
    for (auto &terminal : terminals)
        EXPECT_TRUE(terminal->waitForDisconnect());

    // One accepted but never taken is closed with the listener.
    LoopbackClient late(QStringLiteral("127.0.4.9"));
    ASSERT_TRUE(late.connectTo(listener->serverPort()));
    ASSERT_TRUE(waitUntil([&] { return announced == 4; }));
    listener.reset();
    EXPECT_TRUE(late.waitForDisconnect());
}

} // namespace
