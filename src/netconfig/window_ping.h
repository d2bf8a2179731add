#pragma once
// The UDP window's one ping object: the ping series and the finder's sweep
// both echo through it, one echo at a time, so their requests never overlap.
// Each user says its own time-out, so a sweep's short one never leaks into a
// later series.

#include "platform/icmp_echo.h"

#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <functional>

class WindowPing
{
public:
    static constexpr int kDataSize = 64;
    static constexpr int kTtl = 128;
    static constexpr int kSeriesTimeoutMs = 4000;
    static constexpr int kSendOnlyTimeoutMs = 0;

    explicit WindowPing(IcmpEcho &icmp);
    // Waits for an echo still under way (at most its time-out).
    ~WindowPing();
    WindowPing(const WindowPing &) = delete;
    WindowPing &operator=(const WindowPing &) = delete;

    // Blocks the calling thread (the finder's) until its turn and its echo end.
    EchoReply echo(const QString &address, int timeoutMs);
    // Sends one echo request and returns at once without reading an answer
    // (a zero time-out); NoAnswer when it left. It takes no turn: it holds
    // nothing another echo could be waiting for.
    EchoReply send(const QString &address);
    // Echoes on a worker; done() runs on context's thread, not at all when
    // context is gone by then.
    void echoAsync(const QString &address, int timeoutMs, QObject *context,
                   std::function<void(const EchoReply &)> done);

private:
    IcmpEcho &m_icmp;
    QMutex m_turn;
    QThreadPool m_pool;
};
