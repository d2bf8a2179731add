#pragma once
// The Winsock error numbers the program's messages quote, from Qt's socket
// errors. The ones Windows reports for the same conditions keep their numbers:
//   SocketTimeoutError 10060 (WSAETIMEDOUT), ConnectionRefusedError 10061
//   (WSAECONNREFUSED), RemoteHostClosedError 10053 (WSAECONNABORTED),
//   HostNotFoundError 11001 (WSAHOST_NOT_FOUND), NetworkError 10051
//   (WSAENETUNREACH), SocketAccessError 10013 (WSAEACCES),
//   SocketResourceError 10055 (WSAENOBUFS), AddressInUseError 10048
//   (WSAEADDRINUSE), SocketAddressNotAvailableError 10049 (WSAEADDRNOTAVAIL),
//   UnsupportedSocketOperationError 10045 (WSAEOPNOTSUPP),
//   DatagramTooLargeError 10040 (WSAEMSGSIZE), TemporaryError 10035
//   (WSAEWOULDBLOCK), OperationError 10022 (WSAEINVAL),
//   UnfinishedSocketOperationError 10036 (WSAEINPROGRESS).
// Any other error (proxy and TLS errors, UnknownSocketError) has no Winsock
// counterpart and gives 20000 + its Qt value (UnknownSocketError, -1, gives
// 19999): outside the Winsock range, so it cannot be taken for a Windows
// error, and still distinct for each error.

#include <QAbstractSocket>

[[nodiscard]] int WinsockErrorCode(QAbstractSocket::SocketError error);
