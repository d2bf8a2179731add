// ICMP echo: loopback answers, bad input, asynchronous delivery on the UI
// thread in request order, and silence inside a lab network.

#include "harness/lab_network.h"
#include "harness/loopback_client.h"
#include "platform/icmp_echo.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Skips the current test whenever the echo object reports a reason it cannot work here.
#define SKIP_WITHOUT_ICMP(icmp)                                                                    \
    if (!(icmp).unavailableReason().isEmpty())                                                     \
    GTEST_SKIP() << "ICMP echo unavailable here: " << (icmp).unavailableReason().toStdString()

// Records the request's index, the reply and the thread the callback ran on, so order and thread
// can be checked after all replies are in.
struct Delivered
{
    int tag;
    EchoReply reply;
    QThread *thread;
};

} // namespace

struct LoopbackCase
{
    const char *name;
    const char *address;
    int dataSize;
    int ttl;
};

void PrintTo(const LoopbackCase &c, std::ostream *os)
{
    *os << c.name;
}

class IcmpLoopback : public ::testing::TestWithParam<LoopbackCase>
{
};

TEST_P(IcmpLoopback, IsAnsweredWellBeforeTheTimeOut)
{
    SystemIcmpEcho icmp;
    SKIP_WITHOUT_ICMP(icmp);
    const LoopbackCase &c = GetParam();
    // The request fields are address, payload size, TTL and time-out in milliseconds. elapsedMs
    // below 2000 against a 3000 ms time-out shows the answer was real, not a time-out.
    const EchoReply reply = icmp.echo({c.address, c.dataSize, c.ttl, 3000});
    EXPECT_EQ(reply.outcome, EchoReply::Outcome::Answered) << reply.error.toStdString();
    EXPECT_TRUE(reply.answered());
    EXPECT_GE(reply.elapsedMs, 0);
    EXPECT_LT(reply.elapsedMs, 2000);
    EXPECT_TRUE(reply.error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, IcmpLoopback,
    ::testing::Values(LoopbackCase{"usual", "127.0.0.1", 32, 128},
                      LoopbackCase{"otherLoopbackAddress", "127.0.0.5", 32, 64},
                      LoopbackCase{"blanksAround", " 127.0.0.1 ", 32, 128},
                      LoopbackCase{"noPayload", "127.0.0.1", 0, 1},
                      LoopbackCase{"oddPayload", "127.0.0.1", 1471, 255},
                      LoopbackCase{"largestPayload", "127.0.0.1", 65507, 128},
                      LoopbackCase{"oversizedAndNegativeClamped", "127.0.0.1", 100000, -3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IcmpEcho, BadAddressIsNoAnswerWithAReasonAtOnce)
{
    SystemIcmpEcho icmp;
    SKIP_WITHOUT_ICMP(icmp);
    // Each address fails to parse: it is empty, not numeric, has an octet above 255, has three or
    // five parts, has an empty part, or has trailing text. Under 500 ms against a 2000 ms time-out
    // shows nothing was sent.
    for (const char *address :
         {"", "abc", "300.1.1.1", "192.168.0", "1.2.3.4.5", "192.168..5", "127.0.0.1x"}) {
        const EchoReply reply = icmp.echo({QString::fromLatin1(address), 32, 128, 2000});
        EXPECT_EQ(reply.outcome, EchoReply::Outcome::NoAnswer) << address;
        EXPECT_FALSE(reply.error.isEmpty()) << address;
        EXPECT_LT(reply.elapsedMs, 500) << address;
    }
}

TEST(IcmpEcho, AsyncRepliesArriveOnTheContextThreadInRequestOrder)
{
    SystemIcmpEcho icmp;
    SKIP_WITHOUT_ICMP(icmp);
    QObject context;
    QList<Delivered> delivered;
    // Bad addresses fail at once, yet they must still wait behind the real echoes queued before
    // them: delivery follows request order, not completion order.
    const QStringList addresses = {"127.0.0.1", "bad", "127.0.0.2", "127.0.0.3", "", "127.0.0.4"};
    for (int i = 0; i < addresses.size(); ++i)
        icmp.echoAsync({addresses[i], 32, 128, 3000}, &context, [&, i](const EchoReply &reply) {
            delivered.append({i, reply, QThread::currentThread()});
        });
    // Replies, even immediate failures, only arrive later while the test waits, never from inside
    // the call.
    EXPECT_TRUE(delivered.isEmpty()) << "nothing is delivered inside echoAsync";
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == addresses.size(); }, 10000));
    for (int i = 0; i < delivered.size(); ++i) {
        EXPECT_EQ(delivered[i].tag, i);
        EXPECT_EQ(delivered[i].thread, qApp->thread());
        const bool valid = addresses[i].startsWith(QLatin1String("127."));
        EXPECT_EQ(delivered[i].reply.answered(), valid) << addresses[i].toStdString();
    }
}

TEST(IcmpEcho, AsyncReplyIsDroppedWhenTheContextIsGone)
{
    SystemIcmpEcho icmp;
    SKIP_WITHOUT_ICMP(icmp);
    bool lateCall = false;
    auto doomed = std::make_unique<QObject>();
    icmp.echoAsync({"127.0.0.1", 32, 128, 2000}, doomed.get(),
                   [&](const EchoReply &) { lateCall = true; });
    // The context is destroyed right after the echo is queued, so its reply must be dropped, not
    // delivered.
    doomed.reset();

    // A later echo on a live context shows the earlier one had its chance.
    QObject alive;
    bool done = false;
    icmp.echoAsync({"127.0.0.1", 32, 128, 2000}, &alive, [&](const EchoReply &) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }, 10000));
    // The predicate is never true, so this simply waits 100 ms and gives any late delivery of the
    // dropped reply time to show up.
    waitUntil([] { return false; }, 100);
    EXPECT_FALSE(lateCall);
}

TEST(IcmpEcho, NonAnsweringLabAddressIsNoAnswerAfterTheTimeOut)
{
    SKIP_WITHOUT_LAB();
    LabNetwork lab(labScript(), 1);
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();

    const QString terminal = lab.address("t1");
    EchoReply silent;
    EchoReply answered;
    QString unavailable;
    // The echo object is created and used inside the pc namespace; its results are copied out
    // through the captured variables.
    ASSERT_TRUE(runInNamespace(lab.namespaceOf("pc"), [&] {
        SystemIcmpEcho icmp;
        unavailable = icmp.unavailableReason();
        // The unused address never answers, so the echo ends at its 600 ms time-out. The checks
        // allow 50 ms early and up to 2500 ms late.
        silent = icmp.echo({LabNetwork::unusedAddress(), 32, 128, 600});
        answered = icmp.echo({terminal, 32, 128, 3000});
    }));
    // The skip happens only after leaving the namespace, because GTEST_SKIP inside the lambda
    // would end only the lambda.
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "ICMP echo unavailable: " << unavailable.toStdString();
    EXPECT_EQ(silent.outcome, EchoReply::Outcome::NoAnswer);
    EXPECT_GE(silent.elapsedMs, 550);
    EXPECT_LT(silent.elapsedMs, 2500);
    EXPECT_EQ(answered.outcome, EchoReply::Outcome::Answered) << answered.error.toStdString();
}

TEST(IcmpEcho, AsyncOrderHoldsWhenAnEarlierEchoIsSlower)
{
    SKIP_WITHOUT_LAB();
    LabNetwork lab(labScript(), 1);
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();

    // The pool's threads are made by the thread that asks, so asking from
    // inside the pc namespace puts the echoes there.
    const QString terminal = lab.address("t1");
    // Held by pointer so it can be destroyed at the end, while the lab still exists.
    auto icmp = std::make_unique<SystemIcmpEcho>();
    QObject context;
    QList<Delivered> delivered;
    {
        const ScopedNetworkNamespace inside(lab.namespaceOf("pc"));
        ASSERT_TRUE(inside.entered()) << inside.error().toStdString();
        SKIP_WITHOUT_ICMP(*icmp);
        // The first request is the slowest, running into its 700 ms time-out, and the third fails
        // at once. Replies must still come back in the order 0, 1, 2.
        const QList<EchoRequest> requests = {{LabNetwork::unusedAddress(), 32, 128, 700},
                                             {terminal, 32, 128, 3000},
                                             {QStringLiteral("nonsense"), 32, 128, 3000}};
        for (int i = 0; i < requests.size(); ++i)
            icmp->echoAsync(requests[i], &context, [&, i](const EchoReply &reply) {
                delivered.append({i, reply, QThread::currentThread()});
            });
    }
    ASSERT_TRUE(waitUntil([&] { return delivered.size() == 3; }, 10000));
    EXPECT_EQ(delivered[0].tag, 0);
    EXPECT_EQ(delivered[0].reply.outcome, EchoReply::Outcome::NoAnswer);
    EXPECT_EQ(delivered[1].tag, 1);
    EXPECT_EQ(delivered[1].reply.outcome, EchoReply::Outcome::Answered);
    EXPECT_EQ(delivered[2].tag, 2);
    // The unparsable address comes back with an error text.
    EXPECT_FALSE(delivered[2].reply.error.isEmpty());
    for (const Delivered &d : delivered)
        EXPECT_EQ(d.thread, qApp->thread());
    icmp.reset(); // its pool threads, still in the lab, end before the lab does
}

TEST(IcmpEcho, DatagramSocketWorksWhenThePingGroupAllowsIt)
{
    SKIP_WITHOUT_LAB();
    LabNetwork lab(labScript(), 1);
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();

    const QString terminal = lab.address("t1");
    // A new namespace lets no group use ping sockets ("1 0"): neither kind
    // usable means every echo is Unavailable, never a miss.
    QString refusedReason;
    EchoReply refused;
    ASSERT_TRUE(runInNamespace(lab.namespaceOf("pc"), [&] {
        // Only datagram ICMP sockets may be used by this object.
        SystemIcmpEcho icmp({SystemIcmpEcho::SocketKind::Datagram});
        refusedReason = icmp.unavailableReason();
        refused = icmp.echo({terminal, 32, 128, 1000});
    }));
    EXPECT_FALSE(refusedReason.isEmpty());
    EXPECT_EQ(refused.outcome, EchoReply::Outcome::Unavailable);
    // The reason given up front is also the error of each reply.
    EXPECT_EQ(refused.error, refusedReason);

    int exitCode = -1;
    // Widens ping_group_range to every group id so datagram ping sockets are allowed in pc. An
    // exit code of 0 confirms the write took effect.
    lab.exec("pc", {"sh", "-c", "echo '0 2147483647' > /proc/sys/net/ipv4/ping_group_range"},
             &exitCode);
    ASSERT_EQ(exitCode, 0);
    QString reason;
    EchoReply toTerminal;
    EchoReply toNobody;
    EchoReply toLoopback;
    ASSERT_TRUE(runInNamespace(lab.namespaceOf("pc"), [&] {
        SystemIcmpEcho icmp({SystemIcmpEcho::SocketKind::Datagram});
        reason = icmp.unavailableReason();
        toTerminal = icmp.echo({terminal, 56, 64, 3000});
        // A 500 ms time-out, so a silent address must take at least 450 ms.
        toNobody = icmp.echo({LabNetwork::unusedAddress(), 56, 64, 500});
        toLoopback = icmp.echo({"127.0.0.1", 56, 64, 3000});
    }));
    ASSERT_TRUE(reason.isEmpty()) << reason.toStdString();
    EXPECT_EQ(toTerminal.outcome, EchoReply::Outcome::Answered) << toTerminal.error.toStdString();
    EXPECT_EQ(toNobody.outcome, EchoReply::Outcome::NoAnswer);
    EXPECT_GE(toNobody.elapsedMs, 450);
    EXPECT_EQ(toLoopback.outcome, EchoReply::Outcome::Answered) << toLoopback.error.toStdString();
}
