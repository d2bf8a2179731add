#pragma once
// The Winsock error numbers the program's messages quote (10060 time-out,
// 10061 refused, 10053 connection aborted), from Qt's socket errors.

#include <QAbstractSocket>

[[nodiscard]] int WinsockErrorCode(QAbstractSocket::SocketError error);
