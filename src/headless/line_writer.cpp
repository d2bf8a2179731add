/*
 * Carries lines from the caller to the descriptor through one mutex-guarded queue: tryWrite
 * appends a line and adds its size, while run takes the front line, writes it with the lock
 * released, then pops it and subtracts its size. A failed write marks the queue failed and empties
 * it, so every later tryWrite is refused. The destructor sets stop and waits up to drainMs for
 * done, joining the thread if it finished and detaching it otherwise; the thread's own shared_ptr
 * copy keeps the state alive.
 */
#include "headless/line_writer.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unistd.h>

// Shared with the thread, which may outlive the writer when a reader never
// reads (it is then left blocked and goes with the process).
struct LineWriter::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> lines;
    qsizetype bytes = 0;
    bool stop = false;
    bool failed = false;
    bool done = false;
    int fd = -1;
};

namespace {

// The whole line, or false when the descriptor fails (a closed pipe).
bool writeAll(int fd, const QByteArray &line)
{
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            // A signal interrupting the call is retried; a partial write moves data on and loops
            // for the rest.
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

void run(const std::shared_ptr<LineWriter::Shared> &shared);

} // namespace

LineWriter::LineWriter(int fd, int drainMs) : m_shared(std::make_shared<Shared>()), m_drainMs(drainMs)
{
    m_shared->fd = fd;
    m_thread = std::thread([shared = m_shared] { run(shared); });
}

LineWriter::~LineWriter()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->stop = true;
    m_shared->changed.notify_all();
    // The predicate makes this return done itself, so a timeout with done still false leads to the
    // detach.
    const bool finished = m_shared->changed.wait_for(
        lock, std::chrono::milliseconds(m_drainMs), [this] { return m_shared->done; });
    lock.unlock();
    if (finished)
        m_thread.join();
    else
        m_thread.detach();
}

bool LineWriter::tryWrite(const QByteArray &line)
{
    const std::lock_guard lock(m_shared->mutex);
    // Example: with kMaxPending minus 10 bytes waiting, a 20-byte line is refused while a 10-byte
    // one still fits.
    if (m_shared->failed || m_shared->stop || m_shared->bytes + line.size() > kMaxPending)
        return false;
    m_shared->lines.push_back(line);
    m_shared->bytes += line.size();
    m_shared->changed.notify_all();
    return true;
}

qsizetype LineWriter::pendingBytes() const
{
    const std::lock_guard lock(m_shared->mutex);
    return m_shared->bytes;
}

namespace {

void run(const std::shared_ptr<LineWriter::Shared> &shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        // Stop with lines left does not break: the loop keeps draining until the queue is empty.
        shared->changed.wait(lock, [&] { return shared->stop || !shared->lines.empty(); });
        if (shared->lines.empty())
            break; // stopped with nothing left
        // Copied so the write holds no lock and tryWrite can keep queueing meanwhile; its bytes
        // stay counted until it is written, so pendingBytes includes the line in flight.
        const QByteArray line = shared->lines.front();
        lock.unlock();
        const bool written = writeAll(shared->fd, line);
        lock.lock();
        shared->lines.pop_front();
        shared->bytes -= line.size();
        if (!written) {
            shared->failed = true;
            shared->lines.clear();
            shared->bytes = 0;
            break;
        }
    }
    shared->done = true;
    shared->changed.notify_all();
}

} // namespace
