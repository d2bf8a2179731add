/*
 * Converts a Qt socket error to the Winsock number the program's messages quote, through a switch
 * with one case for each error that has a Windows counterpart.
 */
#include "platform/socket_errors.h"

int WinsockErrorCode(QAbstractSocket::SocketError error)
{
    using E = QAbstractSocket::SocketError;
    switch (error) {
    case E::SocketTimeoutError:
        return 10060;
    case E::ConnectionRefusedError:
        return 10061;
    case E::RemoteHostClosedError:
        return 10053;
    case E::HostNotFoundError:
        return 11001;
    case E::NetworkError:
        return 10051;
    case E::SocketAccessError:
        return 10013;
    case E::SocketResourceError:
        return 10055;
    case E::AddressInUseError:
        return 10048;
    case E::SocketAddressNotAvailableError:
        return 10049;
    case E::UnsupportedSocketOperationError:
        return 10045;
    case E::DatagramTooLargeError:
        return 10040;
    case E::TemporaryError:
        return 10035;
    case E::OperationError:
        return 10022;
    case E::UnfinishedSocketOperationError:
        return 10036;
    default:
        // No case above returns 19999 or more, so numbers from this line never collide with
        // theirs.
        return 20000 + static_cast<int>(error);
    }
}
