/*
 * Checks the harness's PumpMessagesFor and PumpMessages. A timed wait lasts at least its time and
 * runs timers, socket notifications and queued calls while it waits. Nested waits each keep their
 * own length, and a zero or negative wait only runs what is already pending. Upper bounds use the
 * wide kLateMs margin.
 */
#include "harness/pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

// Generous upper margin: the machine is shared with other builds.
constexpr qint64 kLateMs = 1500;

TEST(Pump, WaitLastsAboutTheGivenTime)
{
    for (int ms : {20, 250}) {
        QElapsedTimer clock;
        clock.start();
        PumpMessagesFor(ms);
        const qint64 elapsed = clock.elapsed();
        // Accepts one millisecond short of the request, e.g. 249 for a 250 ms wait.
        EXPECT_GE(elapsed, ms - 1) << ms;
        EXPECT_LT(elapsed, ms + kLateMs) << ms;
    }
}

TEST(Pump, TimersFireDuringTheWait)
{
    QElapsedTimer clock;
    clock.start();
    qint64 firedAt = -1;
    int ticks = 0;
    QTimer::singleShot(50, [&] { firedAt = clock.elapsed(); });
    QTimer repeating;
    QObject::connect(&repeating, &QTimer::timeout, [&] { ++ticks; });
    repeating.start(20);
    PumpMessagesFor(400);
    // The 50 ms single shot must land no earlier than 45 ms and before the 400 ms wait ends. The
    // 20 ms repeating timer must tick at least three times in that span.
    EXPECT_GE(firedAt, 45);
    EXPECT_LT(firedAt, 400) << "the timer ran inside the wait, not after it";
    EXPECT_GE(ticks, 3);
}

TEST(Pump, SocketNotificationsRunDuringTheWait)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket *accepted = nullptr;
    QObject::connect(&server, &QTcpServer::newConnection,
                     [&] { accepted = server.nextPendingConnection(); });
    QTcpSocket client;
    QByteArray received;
    QObject::connect(&client, &QTcpSocket::readyRead, [&] { received += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    PumpMessagesFor(300);
    // The connection is only accepted through the newConnection handler, which can run only while
    // the pump processes events.
    ASSERT_NE(accepted, nullptr);
    accepted->write("ola");
    PumpMessagesFor(300);
    EXPECT_EQ(received, "ola");
}

// A handler that runs during the wait and waits itself must not cut the
// outer wait short nor make it hang.
TEST(Pump, NestedWaitsEachLastTheirTime)
{
    QElapsedTimer clock;
    clock.start();
    qint64 innerDone = -1;
    QTimer::singleShot(10, [&] {
        PumpMessagesFor(100);
        innerDone = clock.elapsed();
    });
    PumpMessagesFor(300);
    const qint64 outer = clock.elapsed();
    // The inner 100 ms wait finishes while the outer one is still pumping, and the outer one still
    // lasts its full 300 ms.
    EXPECT_GE(innerDone, 100);
    EXPECT_GE(outer, 299);
    EXPECT_LT(outer, 300 + kLateMs);
}

TEST(Pump, ZeroWaitAndPumpRunWhatIsPending)
{
    for (auto pump :
         {+[] { PumpMessages(); }, +[] { PumpMessagesFor(0); }, +[] { PumpMessagesFor(-5); }}) {
        bool ran = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        pump();
        EXPECT_TRUE(ran);
        EXPECT_LT(clock.elapsed(), kLateMs);
    }
}
