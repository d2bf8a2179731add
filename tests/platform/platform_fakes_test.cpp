// The test fakes other suites lean on behave like the real facilities where
// it matters: asynchronous echoes arrive later and never for a destroyed
// context.

#include "harness/fake_icmp_echo.h"
#include "harness/loopback_client.h"

#include <gtest/gtest.h>
#include <memory>

TEST(FakeIcmpEcho, ScriptedRepliesArriveLaterAndOnlyForLiveContexts)
{
    FakeIcmpEcho icmp;
    icmp.setAnswered("10.0.0.5", 3);
    icmp.setDelayMs(20);
    QObject context;
    auto doomed = std::make_unique<QObject>();
    QList<EchoReply> replies;
    bool lateCall = false;
    icmp.echoAsync({"10.0.0.5", 32, 128, 2000}, &context,
                   [&](const EchoReply &r) { replies.append(r); });
    icmp.echoAsync({"10.0.0.6", 32, 128, 2000}, &context,
                   [&](const EchoReply &r) { replies.append(r); });
    icmp.echoAsync({"10.0.0.5", 32, 128, 2000}, doomed.get(),
                   [&](const EchoReply &) { lateCall = true; });
    doomed.reset();
    // Nothing is delivered synchronously: replies only come through the event loop after the 20 ms
    // delay.
    EXPECT_TRUE(replies.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }, 3000));
    // An idle 60 ms wait gives any reply for the destroyed context time to arrive, so its absence
    // is meaningful.
    waitUntil([] { return false; }, 60);
    EXPECT_FALSE(lateCall);
    EXPECT_TRUE(replies[0].answered());
    EXPECT_EQ(replies[0].elapsedMs, 3);
    EXPECT_EQ(replies[1].outcome, EchoReply::Outcome::NoAnswer);
    EXPECT_EQ(replies[1].elapsedMs, 2000);
    EXPECT_EQ(icmp.requestCount("10.0.0.5"), 2);

    icmp.setUnavailable("no ICMP");
    EXPECT_EQ(icmp.echo({"10.0.0.5", 32, 128, 2000}).outcome, EchoReply::Outcome::Unavailable);
    EXPECT_EQ(icmp.unavailableReason(), "no ICMP");
}
