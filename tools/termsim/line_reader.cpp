/*
 * Turns a file descriptor into a stream of line signals driven by the event loop. start picks how
 * reads happen: a regular file is drained in one deferred loop, anything else is read when a
 * QSocketNotifier reports it readable. readAvailable appends each chunk to m_pending, and
 * emitLines emits the complete lines and, at end of input, the last unterminated one before
 * finished.
 */
#include "line_reader.h"

#include <QTimer>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A line this long is no script line; it is cut so memory stays bounded.
constexpr qsizetype kMaxLine = 64 * 1024;

} // namespace

LineReader::LineReader(int fd, QObject *parent) : QObject(parent), m_fd(fd) {}

void LineReader::start()
{
    struct stat st
    {
    };
    // fstat failing falls through to the notifier path.
    if (fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Regular files are always readable; read them from the event loop in one go.
        QTimer::singleShot(0, this, [this] {
            while (!m_done)
                readAvailable();
        });
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &LineReader::readAvailable);
}

void LineReader::readAvailable()
{
    if (m_done)
        return;
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    // An interrupted or would-block read just waits for the next readiness notice.
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // End of file and read errors both end the input; the last partial line is emitted before
    // finished().
    if (n <= 0) {
        m_done = true;
        if (m_notifier)
            m_notifier->setEnabled(false);
        emitLines(true);
        emit finished();
        return;
    }
    m_pending.append(buffer, n);
    emitLines(false);
}

void LineReader::emitLines(bool atEnd)
{
    qsizetype newline;
    while ((newline = m_pending.indexOf('\n')) >= 0) {
        // The newline is dropped; a carriage return before it stays in the line.
        const QByteArray text = m_pending.left(newline);
        m_pending.remove(0, newline + 1);
        emit line(text);
    }
    // A remainder over 65536 bytes with no newline yet is emitted as a line of its own so the
    // buffer cannot grow without limit.
    if (m_pending.size() > kMaxLine || (atEnd && !m_pending.isEmpty())) {
        const QByteArray text = m_pending;
        m_pending.clear();
        emit line(text);
    }
}
