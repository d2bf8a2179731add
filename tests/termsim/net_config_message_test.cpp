// The simulated terminal's reading of the network configuration message, from
// bytes written out by hand.

#include "net_config_message.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the test name, the datagram, and the fields expected, or nullopt when the
// message must be refused.
struct MessageCase
{
    const char *name;
    QByteArray bytes;
    std::optional<NetConfigMessage> expected;
};

// Cases are named by their name alone in the test list.
void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << c.name;
}

// Builds the fields of the seven-field message, with an optional wifi name and password that stay
// empty QStrings when not given.
NetConfigMessage wired(QString ssid = {}, QString password = {})
{
    return {QStringLiteral("02B4E6000044"),
            QStringLiteral("192.168.0.50"),
            QStringLiteral("1001"),
            QStringLiteral("192.168.0.10"),
            QStringLiteral("1002"),
            QStringLiteral("255.255.255.0"),
            QStringLiteral("0.0.0.0"),
            std::move(ssid),
            std::move(password)};
}

class ReadNetConfigMessageTest : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(ReadNetConfigMessageTest, ReadsTheFieldsOrRefuses)
{
    const MessageCase &c = GetParam();
    // ReadNetConfigMessage gives nullopt for a refused message, so both outcomes compare directly
    // against the expected value.
    EXPECT_EQ(ReadNetConfigMessage(c.bytes), c.expected);
}

// Seven fields between 0x82 and 0x83. The literal is split after \x82 because a hex escape would
// take the digits after it.
const QByteArray kSeven("\x82"
                        "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0;0.0.0.0"
                        "\x83");

// The cases show the rules. Seven fields are the minimum, and an eighth is the wifi name. All text
// after the eighth separator is the password, semicolons included, and text is read as code page
// 1252. Fields are neither trimmed nor checked, and empty ones give empty strings. The datagram
// must start with 0x82 and end with 0x83, with nothing after. The last argument names each
// generated test after its case.
INSTANTIATE_TEST_SUITE_P(
    Messages, ReadNetConfigMessageTest,
    ::testing::Values(
        MessageCase{"sevenFields", kSeven, wired()},
        MessageCase{"nineFields",
                    QByteArray("\x82"
                               "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0;"
                               "0.0.0.0;Oficina;s3nh@\x83"),
                    wired(QStringLiteral("Oficina"), QStringLiteral("s3nh@"))},
        MessageCase{"nineFieldsWithTheWifiEmpty",
                    QByteArray("\x82"
                               "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0;"
                               "0.0.0.0;;\x83"),
                    wired()},
        MessageCase{"eightFieldsNameOnly",
                    QByteArray("\x82"
                               "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0;"
                               "0.0.0.0;Loja\x83"),
                    wired(QStringLiteral("Loja"))},
        MessageCase{"passwordHoldingSemicolons",
                    QByteArray("\x82"
                               "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0;"
                               "0.0.0.0;Loja;a;b;;c\x83"),
                    wired(QStringLiteral("Loja"), QStringLiteral("a;b;;c"))},
        MessageCase{"codePage1252Text",
                    QByteArray("\x82"
                               "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0;"
                               "0.0.0.0;Escrit\xF3rio;\x80\x9c\xE7\x83"),
                    wired(QStringLiteral("Escritório"), QStringLiteral("€œç"))},
        MessageCase{"fieldsTakenAsTheyStand",
                    QByteArray("\x82"
                               "aa-bb; 10.0.0.1 ;x;;;;\x83"),
                    NetConfigMessage{QStringLiteral("aa-bb"),
                                     QStringLiteral(" 10.0.0.1 "),
                                     QStringLiteral("x"),
                                     {},
                                     {},
                                     {},
                                     {},
                                     {},
                                     {}}},
        MessageCase{"sixFields",
                    QByteArray("\x82"
                               "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0"
                               "\x83"),
                    std::nullopt},
        MessageCase{"noOpeningByte", kSeven.sliced(1), std::nullopt},
        MessageCase{"noClosingByte", kSeven.chopped(1), std::nullopt},
        MessageCase{"bytesAfterTheClose", kSeven + "\r\n", std::nullopt},
        MessageCase{"openingByteOnly", QByteArray("\x82"), std::nullopt},
        MessageCase{"emptyDatagram", QByteArray(), std::nullopt},
        MessageCase{"closeAndOpenSwapped",
                    QByteArray("\x83"
                               "02B4E6000044;192.168.0.50;1001;192.168.0.10;1002;255.255.255.0;"
                               "0.0.0.0\x82"),
                    std::nullopt}),
    [](const ::testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

} // namespace
