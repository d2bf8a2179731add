/*
 * Checks WinsockErrorCode, which turns a Qt socket error into a Windows socket error number. A
 * parameterized table pins selected errors to fixed numbers and names each case by its enum key
 * through QMetaEnum. A second test walks every key of the enum and requires a number above 10000
 * for each, with no two alike.
 */
#include "platform/socket_errors.h"

#include <QMetaEnum>
#include <QSet>
#include <gtest/gtest.h>

struct WinsockCase
{
    QAbstractSocket::SocketError error;
    int code;
};

// Prints the case by its enum key, e.g. SocketTimeoutError.
void PrintTo(const WinsockCase &c, std::ostream *os)
{
    *os << QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(c.error);
}

class WinsockErrors : public ::testing::TestWithParam<WinsockCase>
{
};

TEST_P(WinsockErrors, MapsToTheWindowsNumber)
{
    EXPECT_EQ(WinsockErrorCode(GetParam().error), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    WinsockQt, WinsockErrors,
    ::testing::Values(WinsockCase{QAbstractSocket::SocketTimeoutError, 10060},
                      WinsockCase{QAbstractSocket::ConnectionRefusedError, 10061},
                      WinsockCase{QAbstractSocket::RemoteHostClosedError, 10053},
                      WinsockCase{QAbstractSocket::HostNotFoundError, 11001},
                      WinsockCase{QAbstractSocket::NetworkError, 10051},
                      WinsockCase{QAbstractSocket::AddressInUseError, 10048},
                      WinsockCase{QAbstractSocket::SocketAccessError, 10013},
                      WinsockCase{QAbstractSocket::ProxyConnectionRefusedError,
                                  20000 + QAbstractSocket::ProxyConnectionRefusedError},
                      WinsockCase{QAbstractSocket::UnknownSocketError, 19999}),
    [](const auto &info) {
        return std::string(
            QMetaEnum::fromType<QAbstractSocket::SocketError>().valueToKey(info.param.error));
    });

// A message quoting the number must tell every error apart.
TEST(WinsockErrors, EveryQtErrorHasItsOwnNumber)
{
    const QMetaEnum errors = QMetaEnum::fromType<QAbstractSocket::SocketError>();
    QSet<int> codes;
    // Iterating the enum's keys rather than a fixed list covers every enumerator the Qt build
    // defines.
    for (int i = 0; i < errors.keyCount(); ++i) {
        const auto error = static_cast<QAbstractSocket::SocketError>(errors.value(i));
        const int code = WinsockErrorCode(error);
        EXPECT_GT(code, 10000) << errors.key(i);
        // A duplicate is reported with the key that repeats it; codes collects each number after
        // it is checked.
        EXPECT_FALSE(codes.contains(code)) << errors.key(i) << " repeats " << code;
        codes.insert(code);
    }
}
