/*
 * Checks listenPort, which reads the port box text as a whole number from 1 to 65535. Also checks
 * ListenFailure::message, which turns a failed listen into a Portuguese explanation chosen by
 * socket error and port.
 */
#include "server/listen_failure.h"

#include <gtest/gtest.h>

namespace {

struct PortCase
{
    const char *text;
    int expected; // 0: not a port
};

void PrintTo(const PortCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class ListenPorts : public ::testing::TestWithParam<PortCase>
{
};

TEST_P(ListenPorts, WholeNumbersFromOneTo65535)
{
    // value_or(0) folds a rejected text into 0; since 0 is itself no port, the table needs no
    // separate flag.
    const std::optional<quint16> port = listenPort(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(port.value_or(0), GetParam().expected);
}

// Surrounding spaces are trimmed, but a sign, a decimal point, trailing letters, 0 and anything
// above 65535 are all rejected.
INSTANTIATE_TEST_SUITE_P(Texts, ListenPorts,
                         ::testing::Values(PortCase{"1001", 1001}, PortCase{" 1001 ", 1001},
                                           PortCase{"1", 1}, PortCase{"65535", 65535},
                                           PortCase{"0", 0}, PortCase{"65536", 0},
                                           PortCase{"99999", 0}, PortCase{"abc", 0},
                                           PortCase{"", 0}, PortCase{"-1", 0}, PortCase{"12a", 0},
                                           PortCase{"10.5", 0}));

struct ReasonCase
{
    const char *name;
    const char *port;
    QAbstractSocket::SocketError error;
    // Pieces of text that must each appear somewhere in the message, checked with contains.
    QStringList mustSay;
};

void PrintTo(const ReasonCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListenReasons : public ::testing::TestWithParam<ReasonCase>
{
};

// Every reason begins with the same sentence on a line of its own and names
// the port and what to do.
TEST_P(ListenReasons, FirstSentenceThenTheReason)
{
    const ReasonCase &c = GetParam();
    // The third field is the system's error text and the fourth the program path, which the
    // privileged row expects to see in its setcap hint.
    const ListenFailure failure{QString::fromLatin1(c.port), c.error,
                                QStringLiteral("texto do sistema"),
                                QStringLiteral("/usr/bin/varnelo")};
    const QString text = failure.message();
    // The first sentence ends in CR, which puts it on a line of its own.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Não foi possível abrir a porta Socket.\r")))
        << qPrintable(text);
    for (const QString &part : c.mustSay)
        EXPECT_TRUE(text.contains(part))
            << qPrintable(part) << " missing from " << qPrintable(text);
}

// The same SocketAccessError gives a setcap hint for port 1001, which is below 1024, but the
// system text for 4001. Text that is not a port is reported as such whatever the error, and any
// other error quotes the system text.
INSTANTIATE_TEST_SUITE_P(
    Errors, ListenReasons,
    ::testing::Values(ReasonCase{"inUse",
                                 "4001",
                                 QAbstractSocket::AddressInUseError,
                                 {"A porta 4001 já está em uso", "escolha outra porta"}},
                      ReasonCase{"privileged",
                                 "1001",
                                 QAbstractSocket::SocketAccessError,
                                 {"A porta 1001 é menor que 1024",
                                  "setcap cap_net_bind_service,cap_net_raw+ep /usr/bin/varnelo",
                                  "pacote varnelo"}},
                      ReasonCase{"refusedHighPort",
                                 "4001",
                                 QAbstractSocket::SocketAccessError,
                                 {"não permite abrir a porta 4001", "texto do sistema"}},
                      ReasonCase{"tooBig",
                                 "99999",
                                 QAbstractSocket::UnknownSocketError,
                                 {"\"99999\" não é um número de porta", "de 1 a 65535"}},
                      ReasonCase{"letters",
                                 "abc",
                                 QAbstractSocket::UnknownSocketError,
                                 {"\"abc\" não é um número de porta"}},
                      ReasonCase{"other",
                                 "4001",
                                 QAbstractSocket::NetworkError,
                                 {"A porta 4001 não pôde ser aberta: texto do sistema"}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
