#pragma once
// Writes lines to a file descriptor (standard output) from a thread of its
// own, so a reader that stops reading (a stuck pipe, a paused pager) never
// stalls the program: the lines wait in a bounded queue, and what does not fit
// is refused and counted by the caller instead of blocking the event loop.

#include <QByteArray>
#include <memory>
#include <thread>

class LineWriter
{
public:
    // Bytes that may wait for a slow reader.
    static constexpr qsizetype kMaxPending = 4 * 1024 * 1024;

    // drainMs: how long the destructor lets waiting lines go out before it
    // leaves them (the program is ending; a reader that never reads would
    // otherwise keep it from ending).
    explicit LineWriter(int fd, int drainMs = 2000);
    ~LineWriter();
    LineWriter(const LineWriter &) = delete;
    LineWriter &operator=(const LineWriter &) = delete;

    // Queues the line; false when it does not fit (or the descriptor has
    // failed) and it was dropped.
    bool tryWrite(const QByteArray &line);
    [[nodiscard]] qsizetype pendingBytes() const;

    // The queue and its thread's state.
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
    int m_drainMs;
};
