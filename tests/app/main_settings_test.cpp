/*
 * Tests MainSettings, which reads and writes the [Config] keys of varnelo.ini through an
 * IniProfile. read fills MainSettingsValues and falls back to a key's default when that key is
 * missing or cannot be parsed. writeFirstStart writes a fixed set of seven keys, and the toggles
 * write 1 or delete their key. writeOnClose stores the COM port, the TCP port and the protocol,
 * but skips a TCP port text that is not a usable port. The fixture builds the profile and the
 * settings on a path in a fresh temporary folder, and write replaces the file's text before a
 * read.
 */
#include "core/main_settings.h"
#include "platform/ini_profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MainSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void write(const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when it leaves scope, before the test reads it.
        file.write(text);
    }

    QTemporaryDir dir;
    // Member order matters: dir is built first, then path, profile and settings from it.
    QString path = dir.filePath(QStringLiteral("varnelo.ini"));
    IniProfile profile{path};
    MainSettings settings{profile};
};

TEST_F(MainSettingsTest, FirstStartWritesExactlyTheSevenKeys)
{
    EXPECT_FALSE(settings.exists());
    ASSERT_TRUE(settings.writeFirstStart());
    EXPECT_EQ(profile.keys(QStringLiteral("Config")),
              QStringList({"Arquivo", "PortaCOM", "PortaTCP", "Retry", "Log", "AutoTesteWiFi",
                           "ConectaAuto"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are exact: CRLF line ends, keys in this order, and Arquivo holding C: followed by
    // one backslash.
    EXPECT_EQ(file.readAll(),
              QByteArray("[Config]\r\nArquivo=C:\\\r\nPortaCOM=1\r\nPortaTCP=1001\r\n"
                         "Retry=4\r\nLog=0\r\nAutoTesteWiFi=0\r\nConectaAuto=0\r\n"));
}

TEST_F(MainSettingsTest, MissingKeysReadTheirDefaults)
{
    // An empty profile reads as all defaults: 9600 baud, 2000 ms for both intervals, COM 1, TCP
    // 1001, retry 4 and every flag off.
    const MainSettingsValues v = settings.read();
    EXPECT_EQ(v.baudRate, 9600);
    EXPECT_EQ(v.statusIntervalMs, 2000);
    EXPECT_EQ(v.peripheralIntervalMs, 2000);
    EXPECT_FALSE(v.autoTestWifi);
    EXPECT_FALSE(v.connectAuto);
    EXPECT_FALSE(v.protocol);
    EXPECT_EQ(v.comPort, QStringLiteral("1"));
    EXPECT_EQ(v.tcpPort, QStringLiteral("1001"));
    EXPECT_EQ(v.retry, 4);
}

TEST_F(MainSettingsTest, StoredValuesAreRead)
{
    write("[Config]\r\nBaudRate=57600\r\nStatus=1500\r\nPeriferico=700\r\nAutoTesteWiFi=1\r\n"
          "ConectaAuto=5\r\nProtocolo=1\r\nPortaCOM=3\r\nPortaTCP=2345\r\nRetry=6\r\n");
    const MainSettingsValues v = settings.read();
    EXPECT_EQ(v.baudRate, 57600);
    EXPECT_EQ(v.statusIntervalMs, 1500);
    EXPECT_EQ(v.peripheralIntervalMs, 700);
    EXPECT_TRUE(v.autoTestWifi);
    EXPECT_TRUE(v.connectAuto) << "any non-zero number is true";
    EXPECT_TRUE(v.protocol);
    EXPECT_EQ(v.comPort, QStringLiteral("3"));
    EXPECT_EQ(v.tcpPort, QStringLiteral("2345"));
    EXPECT_EQ(v.retry, 6);
}

TEST_F(MainSettingsTest, BadNumbersFallBackWithoutStoppingTheRest)
{
    // Unparsable or non-positive numbers such as rapido, 0, -5 and muitos fall back one key at a
    // time, while the PortaTCP beside them is still read.
    write("[Config]\r\nBaudRate=rapido\r\nStatus=0\r\nPeriferico=-5\r\nRetry=muitos\r\n"
          "PortaTCP=2345\r\n");
    const MainSettingsValues v = settings.read();
    EXPECT_EQ(v.baudRate, 9600);
    EXPECT_EQ(v.statusIntervalMs, 2000);
    EXPECT_EQ(v.peripheralIntervalMs, 2000);
    EXPECT_EQ(v.retry, 4);
    EXPECT_EQ(v.tcpPort, QStringLiteral("2345"));
}

struct BaudCase
{
    const char *text;
    int expected;
};

void PrintTo(const BaudCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class BaudRates : public ::testing::TestWithParam<BaudCase>
{
};

TEST_P(BaudRates, MenuSpeedsOrElse9600)
{
    // Only the menu's seven speeds are kept. Anything else, even a number like 1200 or text with
    // trailing characters like 19200x, gives 9600.
    EXPECT_EQ(MainSettings::baudRateFor(QString::fromLatin1(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, BaudRates,
                         ::testing::Values(BaudCase{"2400", 2400}, BaudCase{"4800", 4800},
                                           BaudCase{"9600", 9600}, BaudCase{"19200", 19200},
                                           BaudCase{"38400", 38400}, BaudCase{"57600", 57600},
                                           BaudCase{"115200", 115200}, BaudCase{"1200", 9600},
                                           BaudCase{"0", 9600}, BaudCase{"abc", 9600},
                                           BaudCase{"", 9600}, BaudCase{"19200x", 9600}));

TEST_F(MainSettingsTest, TogglesWriteOneOrDeleteTheKey)
{
    ASSERT_TRUE(settings.writeFirstStart());
    // First start writes ConectaAuto=0, so the toggle must overwrite it with 1. Turning the toggle
    // off deletes the key rather than writing 0, and read then takes the missing key as false.
    ASSERT_TRUE(settings.writeConnectAuto(true));
    ASSERT_TRUE(settings.writeAutoTestWifi(true));
    EXPECT_EQ(profile.readString(QStringLiteral("Config"), QStringLiteral("ConectaAuto")), "1");
    EXPECT_EQ(profile.readString(QStringLiteral("Config"), QStringLiteral("AutoTesteWiFi")), "1");
    ASSERT_TRUE(settings.writeConnectAuto(false));
    EXPECT_FALSE(profile.keyExists(QStringLiteral("Config"), QStringLiteral("ConectaAuto")));
    EXPECT_FALSE(settings.read().connectAuto);
    EXPECT_TRUE(settings.read().autoTestWifi);
}

// A port the server can never listen on is not kept; the good one before it stays.
class ClosePorts : public MainSettingsTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ClosePorts, BadTcpPortLeavesTheStoredOne)
{
    ASSERT_TRUE(settings.writeFirstStart());
    ASSERT_TRUE(settings.writeOnClose(QStringLiteral("1"), QStringLiteral("2345"), false));
    // The second close writes COM 2, protocol on and a bad port. The port from the first close,
    // 2345, must survive.
    ASSERT_TRUE(settings.writeOnClose(QStringLiteral("2"), QString::fromLatin1(GetParam()), true));
    const MainSettingsValues v = settings.read();
    EXPECT_EQ(v.tcpPort, QStringLiteral("2345"));
    EXPECT_EQ(v.comPort, QStringLiteral("2")) << "the rest is still written";
    EXPECT_TRUE(v.protocol);
}

// Each text fails as a port: out of range, not a number, zero, empty, negative, or with trailing
// letters.
INSTANTIATE_TEST_SUITE_P(Texts, ClosePorts,
                         ::testing::Values("99999", "abc", "0", "", "65536", "-1", "12a"));

TEST_F(MainSettingsTest, CloseKeepsPortsAndMode)
{
    // There is no first start here: writeOnClose alone creates the keys it writes.
    ASSERT_TRUE(settings.writeOnClose(QStringLiteral("2"), QStringLiteral("4001"), true));
    const MainSettingsValues v = settings.read();
    EXPECT_EQ(v.comPort, QStringLiteral("2"));
    EXPECT_EQ(v.tcpPort, QStringLiteral("4001"));
    EXPECT_TRUE(v.protocol);
}

} // namespace
