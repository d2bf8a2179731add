// A screenshot session pings only loopback addresses: any other address is
// answered "unavailable" without reaching the echo service.

#include "harness/fake_icmp_echo.h"
#include "harness/loopback_client.h"
#include "loopback_echo.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// One address, and whether LoopbackEcho should pass it on to the echo service.
struct EchoCase
{
    const char *address;
    bool passed; // reaches the echo service
};

// Lets gtest print the case by its address.
void PrintTo(const EchoCase &c, std::ostream *os)
{
    *os << c.address;
}

class LoopbackEchoTest : public ::testing::TestWithParam<EchoCase>
{
protected:
    // The fake is primed to answer the case's own address. A refusal can therefore only come from
    // LoopbackEcho, not from a missing answer.
    LoopbackEchoTest() { service.setAnswered(QString::fromLatin1(GetParam().address), 3); }

    FakeIcmpEcho service;
    // It is declared after service, so service already exists when echo is built on it.
    LoopbackEcho echo{service};
};

TEST_P(LoopbackEchoTest, BlockingEcho)
{
    const QString address = QString::fromLatin1(GetParam().address);
    const EchoReply reply = echo.echo({address});
    // A request count of 0 for refused addresses shows that the check stops them before the
    // service.
    EXPECT_EQ(service.requestCount(address), GetParam().passed ? 1 : 0);
    EXPECT_EQ(reply.answered(), GetParam().passed);
    if (!GetParam().passed) {
        EXPECT_EQ(reply.outcome, EchoReply::Outcome::Unavailable);
        EXPECT_FALSE(reply.error.isEmpty());
    }
}

TEST_P(LoopbackEchoTest, AsynchronousEchoAnswersOnTheEventLoop)
{
    const QString address = QString::fromLatin1(GetParam().address);
    QObject context;
    std::optional<EchoReply> reply;
    echo.echoAsync({address}, &context, [&](const EchoReply &r) { reply = r; });
    // The callback must not run during echoAsync; the reply only arrives once the event loop turns
    // inside waitUntil.
    EXPECT_FALSE(reply) << "answered inside the call";
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    EXPECT_EQ(service.requestCount(address), GetParam().passed ? 1 : 0);
    EXPECT_EQ(reply->answered(), GetParam().passed);
}

// The edges of 127.x pass. Just outside that range, broadcast, all-zero, a three-part address and
// an empty address are all refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LoopbackEchoTest,
    ::testing::Values(EchoCase{"127.0.0.11", true}, EchoCase{"127.255.255.254", true},
                      EchoCase{"128.0.0.1", false}, EchoCase{"192.168.0.10", false},
                      EchoCase{"255.255.255.255", false}, EchoCase{"0.0.0.0", false},
                      EchoCase{"127.0.0", false}, EchoCase{"", false}),
    [](const auto &info) {
        std::string name = info.param.address;
        for (char &c : name)
            c = c == '.' ? '_' : c;
        return name.empty() ? std::string("empty") : "at_" + name;
    });

} // namespace
