/*
 * Runs a single ICMP echo to an IPv4 address for the --ping option and maps the result to an exit
 * code. run checks the address text, then whether echo is usable, then sends one request with a
 * kTimeoutMs limit. It prints a reply to out and every failure to err. runOnThisPc supplies the
 * system ICMP implementation and the standard streams.
 */
#include "app/ping_command.h"

#include "platform/icmp_echo.h"
#include "platform/ipv4_text.h"

namespace PingCommand {

int run(IcmpEcho &icmp, const QString &address, std::FILE *out, std::FILE *err)
{
    if (!parseIpv4(address)) {
        std::fprintf(err,
                     "varnelo: --ping needs an IPv4 address such as 192.168.0.10, not \"%s\"\n",
                     qPrintable(address));
        return kBadAddress;
    }
    // An empty reason means echo can be used; any text is reported as is.
    const QString unavailable = icmp.unavailableReason();
    if (!unavailable.isEmpty()) {
        std::fprintf(err, "varnelo: %s\n", qPrintable(unavailable));
        return kUnavailable;
    }
    EchoRequest request;
    request.address = address;
    request.timeoutMs = kTimeoutMs;
    const EchoReply reply = icmp.echo(request);
    switch (reply.outcome) {
    case EchoReply::Outcome::Answered:
        std::fprintf(out, "reply from %s: time=%d ms\n", qPrintable(address), reply.elapsedMs);
        return kAnswered;
    case EchoReply::Outcome::Unavailable:
        std::fprintf(err, "varnelo: %s\n", qPrintable(reply.error));
        return kUnavailable;
    case EchoReply::Outcome::NoAnswer:
        break;
    }
    // A NoAnswer without error text is a timeout and reports the limit used; otherwise the error
    // text is shown.
    if (reply.error.isEmpty())
        std::fprintf(err, "varnelo: no reply from %s within %d ms\n", qPrintable(address),
                     kTimeoutMs);
    else
        std::fprintf(err, "varnelo: no reply from %s: %s\n", qPrintable(address),
                     qPrintable(reply.error));
    return kNoAnswer;
}

int runOnThisPc(const QString &address)
{
    SystemIcmpEcho icmp;
    const int code = run(icmp, address, stdout, stderr);
    // The reply line goes to stdout, which may be buffered, so it is flushed before the exit code
    // is returned.
    std::fflush(stdout);
    return code;
}

} // namespace PingCommand
