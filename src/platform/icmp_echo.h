#pragma once
// ICMP echo to a terminal. A raw ICMP socket is used when the process may open
// one (root or CAP_NET_RAW), else the kernel's datagram ping socket; when
// neither opens, every echo comes back Unavailable (never a miss) with a reason
// the caller can show once.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QThreadPool;

struct EchoRequest
{
    QString address;   // dotted IPv4 text
    int dataSize = 32; // bytes of payload
    int ttl = 128;
    int timeoutMs = 1000;
};

struct EchoReply
{
    enum class Outcome
    {
        Answered,
        NoAnswer,
        Unavailable
    };
    Outcome outcome = Outcome::NoAnswer;
    int elapsedMs = 0; // time until the answer, or until giving up
    QString error;     // why the echo could not be made (Unavailable, bad address)

    [[nodiscard]] bool answered() const { return outcome == Outcome::Answered; }
};

class IcmpEcho
{
public:
    using Done = std::function<void(const EchoReply &)>;
    virtual ~IcmpEcho() = default;

    // Blocks the calling thread until the answer or the time-out; safe from any thread.
    virtual EchoReply echo(const EchoRequest &request) = 0;
    // Runs the echo off the calling thread; done() is called on context's thread
    // (not at all when context is destroyed first). Called on context's thread,
    // the replies for one context arrive in the order they were asked for.
    virtual void echoAsync(const EchoRequest &request, QObject *context, Done done) = 0;
    // Empty when echoes can be made; otherwise the reason they cannot.
    [[nodiscard]] virtual QString unavailableReason() const = 0;
};

class SystemIcmpEcho final : public IcmpEcho
{
public:
    enum class SocketKind
    {
        Raw,
        Datagram
    };

    // Tries a raw socket, then a datagram ping socket.
    SystemIcmpEcho();
    // Tries the given kinds in order (tests use one kind alone).
    explicit SystemIcmpEcho(const QList<SocketKind> &kindsToTry);
    // Waits for echoes still running (at most their time-outs).
    ~SystemIcmpEcho() override;

    EchoReply echo(const EchoRequest &request) override;
    void echoAsync(const EchoRequest &request, QObject *context, Done done) override;
    [[nodiscard]] QString unavailableReason() const override;
    // The kind in use; meaningless when unavailable.
    [[nodiscard]] SocketKind socketKind() const { return m_kind; }

private:
    SocketKind m_kind = SocketKind::Raw;
    QString m_unavailable;
    std::unique_ptr<QThreadPool> m_pool;
};
