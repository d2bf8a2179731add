/*
 * Wraps an IcmpEcho so that every echo uses the same data size and TTL. A blocking echo takes the
 * m_turn mutex. echoAsync runs that same echo on a pool with one thread, so asynchronous echoes
 * queue behind each other and behind a finder's echo.
 */
#include "netconfig/window_ping.h"

#include <QMutexLocker>
#include <QPointer>

WindowPing::WindowPing(IcmpEcho &icmp) : m_icmp(icmp)
{
    // With one thread, queued asynchronous echoes run in the order they were started.
    m_pool.setMaxThreadCount(1);
}

WindowPing::~WindowPing()
{
    // Queued tasks capture this, so waiting keeps m_turn and m_icmp in use until the last task
    // ends.
    m_pool.waitForDone();
}

EchoReply WindowPing::echo(const QString &address, int timeoutMs)
{
    const QMutexLocker turn(&m_turn);
    return m_icmp.echo({address, kDataSize, kTtl, timeoutMs});
}

EchoReply WindowPing::send(const QString &address)
{
    return m_icmp.echo({address, kDataSize, kTtl, kSendOnlyTimeoutMs});
}

void WindowPing::echoAsync(const QString &address, int timeoutMs, QObject *context,
                           std::function<void(const EchoReply &)> done)
{
    if (context == nullptr)
        return;
    // The worker posts to a relay of its own, which lives until the delivery,
    // since the context may be destroyed while the echo runs.
    auto *relay = new QObject;
    // The relay is made on the calling thread. Moving it makes the queued delivery run on the
    // context's thread.
    if (relay->thread() != context->thread())
        relay->moveToThread(context->thread());
    const QPointer<QObject> guard(context);
    m_pool.start([this, address, timeoutMs, relay, guard, done = std::move(done)] {
        const EchoReply reply = echo(address, timeoutMs);
        QMetaObject::invokeMethod(
            relay,
            [relay, guard, reply, done] {
                // The relay is freed on every delivery. The QPointer is null once the context is
                // destroyed, which skips done.
                relay->deleteLater();
                if (guard)
                    done(reply);
            },
            Qt::QueuedConnection);
    });
}
