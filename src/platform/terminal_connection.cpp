#include "platform/terminal_connection.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QHostAddress peerOf(int descriptor)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr *>(&address));
}

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Sends as much of the bytes as the kernel takes now; -1 when the socket failed.
qsizetype sendWhatFits(int descriptor, const char *data, qsizetype size)
{
    qsizetype sent = 0;
    while (sent < size) {
        const ssize_t n =
            ::send(descriptor, data + sent, size_t(size - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && wouldBlock(errno))
            break;
        else
            return -1;
    }
    return sent;
}

// One buffer for every read (connections live on the UI thread): a key is a
// few bytes, and a chunk is copied out at its own size.
char *readBuffer()
{
    static char buffer[TerminalConnection::kReadChunk];
    return buffer;
}

} // namespace

TerminalConnection::TerminalConnection(qintptr descriptor, ReadinessWatch &watch, QObject *parent)
    : QObject(parent), m_watch(watch), m_descriptor(int(descriptor))
{
    if (m_descriptor < 0)
        return;
    // Key echoes are small and go out one write per read: waiting to gather
    // them only delays what the technician sees on the terminal.
    ::fcntl(m_descriptor, F_SETFL, ::fcntl(m_descriptor, F_GETFL) | O_NONBLOCK);
    const int on = 1;
    ::setsockopt(m_descriptor, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    m_peer = peerOf(m_descriptor);
    m_token = m_watch.add(m_descriptor, *this);
    if (m_token == 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

TerminalConnection::~TerminalConnection()
{
    abort();
}

void TerminalConnection::abort()
{
    if (m_descriptor < 0)
        return;
    m_watch.remove(m_token);
    ::close(m_descriptor);
    m_descriptor = -1;
    m_unsent.clear();
    m_unsentFrom = 0;
}

qint64 TerminalConnection::write(const QByteArray &data)
{
    if (m_descriptor < 0 || m_failed)
        return -1;
    if (data.isEmpty())
        return 0;
    if (bytesToWrite() > 0) {
        m_unsent.append(data);
        return data.size();
    }
    const qsizetype sent = sendWhatFits(m_descriptor, data.constData(), data.size());
    if (sent < 0) {
        failLater();
        return -1;
    }
    if (sent < data.size()) {
        m_unsent = data.mid(sent);
        m_unsentFrom = 0;
        m_watch.setWriteWanted(m_token, true);
    }
    return data.size();
}

bool TerminalConnection::sendQueued()
{
    const qsizetype sent =
        sendWhatFits(m_descriptor, m_unsent.constData() + m_unsentFrom, bytesToWrite());
    if (sent < 0)
        return false;
    m_unsentFrom += sent;
    if (bytesToWrite() == 0) {
        m_unsent.clear();
        m_unsentFrom = 0;
        m_watch.setWriteWanted(m_token, false);
    } else if (m_unsentFrom > m_unsent.size() / 2) {
        // What was sent is dropped now and then, not on every send.
        m_unsent.remove(0, m_unsentFrom);
        m_unsentFrom = 0;
    }
    return true;
}

void TerminalConnection::readyToRead()
{
    char *buffer = readBuffer();
    ssize_t n = 0;
    do {
        n = ::recv(m_descriptor, buffer, size_t(kReadChunk), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        emit received(QByteArray(buffer, qsizetype(n)));
        return;
    }
    if (n < 0 && wouldBlock(errno))
        return;
    fail(); // the end of the stream, or a reset
}

void TerminalConnection::readyToWrite()
{
    if (!sendQueued())
        fail();
}

void TerminalConnection::hungUp()
{
    fail();
}

void TerminalConnection::failLater()
{
    if (m_failed)
        return;
    m_failed = true;
    m_watch.setWriteWanted(m_token, false);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_descriptor >= 0)
                emit closed();
        },
        Qt::QueuedConnection);
}

void TerminalConnection::fail()
{
    // Nothing more is heard from the socket; whoever owns the connection
    // closes it.
    const bool first = !m_failed;
    m_failed = true;
    m_watch.remove(m_token);
    m_token = 0;
    if (first)
        emit closed();
}
