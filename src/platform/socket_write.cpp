#include "platform/socket_write.h"

#include <QTcpSocket>

#include <cerrno>
#include <sys/socket.h>

qint64 WriteNow(QTcpSocket &socket, const QByteArray &data)
{
    if (data.isEmpty())
        return 0;
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0 || socket.state() != QAbstractSocket::ConnectedState ||
        socket.bytesToWrite() > 0)
        return socket.write(data);
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(static_cast<int>(descriptor), data.constData() + sent,
                                 static_cast<size_t>(data.size() - sent),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A full send buffer, or an error the socket itself will report when
        // it tries: the rest goes through the socket.
        break;
    }
    if (sent == data.size())
        return sent;
    const qint64 buffered = socket.write(data.constData() + sent, data.size() - sent);
    return buffered < 0 ? (sent > 0 ? sent : -1) : sent + buffered;
}
