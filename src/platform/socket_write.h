#pragma once
// Writing a terminal's echo the way a plain server does: straight into the
// kernel when nothing is queued ahead of it.
//
// QTcpSocket::write() puts every write in the socket's buffer and switches the
// write notifier on, and the flush that follows switches it off again; with a
// crowd of typing terminals that is two changes to the event loop's poll set
// per key. WriteNow() hands the bytes to the kernel first and leaves only what
// the kernel does not take (a full send buffer) to the socket's buffer, which
// Qt then writes out as usual. The order of the bytes is kept: while anything
// is buffered, everything goes through the buffer.

#include <QByteArray>

class QTcpSocket;

// Bytes accepted for sending (written now or buffered), or -1 when the socket
// refused them (not connected).
qint64 WriteNow(QTcpSocket &socket, const QByteArray &data);
