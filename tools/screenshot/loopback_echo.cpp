/*
 * Wraps another IcmpEcho and forwards only requests to a plain dotted IPv4 loopback address. Every
 * other address gets an Unavailable reply built by refused, and the wrapped echo is never called
 * for it.
 */
#include "loopback_echo.h"

#include <QHostAddress>
#include <QMetaObject>

bool LoopbackEcho::isLoopback(const QString &address)
{
    // Only the plain dotted form, the one the echo service itself accepts, so
    // that both read the same address.
    const QString text = address.trimmed();
    const QHostAddress host(text);
    // Comparing the printed form with the trimmed text rejects any spelling that QHostAddress
    // parses but would print differently.
    return host.protocol() == QAbstractSocket::IPv4Protocol && host.toString() == text &&
           host.isLoopback();
}

EchoReply LoopbackEcho::refused(const QString &address)
{
    EchoReply reply;
    reply.outcome = EchoReply::Outcome::Unavailable;
    reply.error = QStringLiteral("%1 is not a loopback address").arg(address);
    return reply;
}

EchoReply LoopbackEcho::echo(const EchoRequest &request)
{
    return isLoopback(request.address) ? m_echo.echo(request) : refused(request.address);
}

void LoopbackEcho::echoAsync(const EchoRequest &request, QObject *context, Done done)
{
    if (isLoopback(request.address)) {
        m_echo.echoAsync(request, context, std::move(done));
        return;
    }
    // The queued call on context runs done on a later turn of the event loop, with the refusal
    // reply captured in the lambda.
    QMetaObject::invokeMethod(
        context, [done = std::move(done), reply = refused(request.address)] { done(reply); },
        Qt::QueuedConnection);
}
