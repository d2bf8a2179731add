/*
 * Both echo paths go through replyFor, which records the request and picks its reply under one
 * mutex. An asynchronous reply is then either queued on the context's event loop after the set
 * delay or, while holding, parked in m_held. releaseReplies later schedules the parked replies.
 */
#include "harness/fake_icmp_echo.h"

#include <QMutexLocker>
#include <QTimer>

EchoReply FakeIcmpEcho::echo(const EchoRequest &request)
{
    return replyFor(request);
}

void FakeIcmpEcho::echoAsync(const EchoRequest &request, QObject *context, Done done)
{
    // The request is counted and its reply fixed at request time, so scripting changed later,
    // while a reply is held or delayed, does not alter it.
    const EchoReply reply = replyFor(request);
    int delayMs = 0;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_holding) {
            m_held.append({context, reply, std::move(done)});
            return;
        }
        delayMs = m_delayMs;
    }
    // Both calls are dropped by Qt when the context is destroyed first.
    QTimer::singleShot(delayMs, context, [reply, done = std::move(done)] { done(reply); });
}

void FakeIcmpEcho::holdReplies()
{
    const QMutexLocker lock(&m_mutex);
    m_holding = true;
}

void FakeIcmpEcho::releaseReplies()
{
    QList<Held> held;
    {
        const QMutexLocker lock(&m_mutex);
        m_holding = false;
        // The parked list is taken out under the lock and scheduled outside it; parked replies go
        // with no delay, whatever setDelayMs set, in the order they were parked.
        held.swap(m_held);
    }
    for (Held &h : held) {
        // The QPointer is null when the context was destroyed while its reply was held; that reply
        // is dropped.
        if (h.context)
            QTimer::singleShot(0, h.context.data(),
                               [reply = h.reply, done = std::move(h.done)] { done(reply); });
    }
}

int FakeIcmpEcho::heldReplies() const
{
    const QMutexLocker lock(&m_mutex);
    return int(m_held.size());
}

QString FakeIcmpEcho::unavailableReason() const
{
    const QMutexLocker lock(&m_mutex);
    return m_unavailable;
}

void FakeIcmpEcho::setReply(const QString &address, const EchoReply &reply)
{
    const QMutexLocker lock(&m_mutex);
    m_replies.insert(address, reply);
}

void FakeIcmpEcho::setAnswered(const QString &address, int elapsedMs)
{
    setReply(address, {EchoReply::Outcome::Answered, elapsedMs, {}});
}

void FakeIcmpEcho::setUnavailable(const QString &reason)
{
    const QMutexLocker lock(&m_mutex);
    m_unavailable = reason;
}

void FakeIcmpEcho::setDelayMs(int delayMs)
{
    const QMutexLocker lock(&m_mutex);
    m_delayMs = delayMs;
}

QList<EchoRequest> FakeIcmpEcho::requests() const
{
    const QMutexLocker lock(&m_mutex);
    return m_requests;
}

int FakeIcmpEcho::requestCount(const QString &address) const
{
    const QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_requests.begin(), m_requests.end(),
                             [&](const EchoRequest &r) { return r.address == address; }));
}

void FakeIcmpEcho::clearRequests()
{
    const QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

EchoReply FakeIcmpEcho::replyFor(const EchoRequest &request)
{
    const QMutexLocker lock(&m_mutex);
    m_requests.append(request);
    // Unavailable overrides any scripted reply and reports 0 ms.
    if (!m_unavailable.isEmpty())
        return {EchoReply::Outcome::Unavailable, 0, m_unavailable};
    // An address nobody scripted does not answer and takes the whole time-out.
    return m_replies.value(request.address,
                           EchoReply{EchoReply::Outcome::NoAnswer, request.timeoutMs, {}});
}
