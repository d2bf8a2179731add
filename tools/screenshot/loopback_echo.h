#pragma once
// ICMP echoes kept on loopback: a screenshot session pings its simulated
// terminals for real, and any address outside 127.0.0.0/8 is answered
// "unavailable" without a packet being sent.

#include "platform/icmp_echo.h"

class LoopbackEcho final : public IcmpEcho
{
public:
    explicit LoopbackEcho(IcmpEcho &echo) : m_echo(echo) {}

    EchoReply echo(const EchoRequest &request) override;
    // A refused echo is reported on the next turn of the event loop, as an
    // asynchronous answer would be.
    void echoAsync(const EchoRequest &request, QObject *context, Done done) override;
    [[nodiscard]] QString unavailableReason() const override { return m_echo.unavailableReason(); }

    [[nodiscard]] static bool isLoopback(const QString &address);

private:
    [[nodiscard]] static EchoReply refused(const QString &address);

    IcmpEcho &m_echo;
};
