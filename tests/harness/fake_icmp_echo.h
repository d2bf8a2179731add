#pragma once
// A scripted IcmpEcho for tests: each address answers as told (no answer
// unless told otherwise), every request is recorded, and asynchronous replies
// arrive through the context's event loop after an optional delay, like the
// real thing, or not at all when the context is gone.

#include "platform/icmp_echo.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>

class FakeIcmpEcho final : public IcmpEcho
{
public:
    EchoReply echo(const EchoRequest &request) override;
    void echoAsync(const EchoRequest &request, QObject *context, Done done) override;
    [[nodiscard]] QString unavailableReason() const override;

    // The reply for an address; elapsedMs is what the reply reports.
    void setReply(const QString &address, const EchoReply &reply);
    void setAnswered(const QString &address, int elapsedMs = 1);
    // Every echo is Unavailable with this reason (empty: available again).
    void setUnavailable(const QString &reason);
    // Asynchronous replies arrive this long after the request.
    void setDelayMs(int delayMs);
    // Asynchronous replies wait until released, so a test can change the
    // world while an echo is out; releasing delivers them in request order.
    void holdReplies();
    void releaseReplies();
    [[nodiscard]] int heldReplies() const;

    [[nodiscard]] QList<EchoRequest> requests() const;
    [[nodiscard]] int requestCount(const QString &address) const;
    void clearRequests();

private:
    EchoReply replyFor(const EchoRequest &request);

    mutable QMutex m_mutex;
    QHash<QString, EchoReply> m_replies;
    QString m_unavailable;
    int m_delayMs = 0;
    QList<EchoRequest> m_requests;
    struct Held
    {
        QPointer<QObject> context;
        EchoReply reply;
        Done done;
    };
    bool m_holding = false;
    QList<Held> m_held;
};
