/*
 * Tests SimOptions::parse, which turns the simulator's command line into options or an error text;
 * every call puts a program name first as argv[0]. A parameterised suite checks good lines by the
 * source addresses, rows and columns they give, and bad lines by a phrase in the error. Further
 * tests check that peripheral, record folder and password settings reach their fields, with
 * defaults when absent. They also check that --alter-write gives the single command-line terminal
 * an altered byte offset or a specific error, and that helpText mentions the options and script
 * commands.
 */
#include "config_record_store.h"
#include "sim_options.h"

#include <gtest/gtest.h>

namespace {

// One command line and what parse must make of it. rows and columns default to 4 and 16, the size
// expected when --size is absent.
struct OptionsCase
{
    const char *name;
    QStringList args;
    const char *error;        // part of the error text, nullptr when the line is good
    QStringList sources = {}; // expected source addresses when good
    int rows = 4;
    int columns = 16;
};

void PrintTo(const OptionsCase &c, std::ostream *os)
{
    *os << c.name;
}

class SimOptionsTest : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(SimOptionsTest, Parses)
{
    const auto &c = GetParam();
    const SimOptions o = SimOptions::parse(QStringList{"varnelo-termsim"} + c.args);
    if (c.error) {
        EXPECT_TRUE(o.error.contains(QLatin1String(c.error))) << o.error.toStdString();
        return;
    }
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    QStringList sources;
    // Addresses are turned into strings so they compare against the expected list and print
    // readably on failure.
    for (const QHostAddress &a : o.sources)
        sources.append(a.toString());
    EXPECT_EQ(sources, c.sources);
    EXPECT_EQ(o.rows, c.rows);
    EXPECT_EQ(o.columns, c.columns);
}

// A loopback server at port 1001, accepted without --allow-network and shared by most cases.
const QStringList kServer{"--server", "127.0.0.1:1001"};

INSTANTIATE_TEST_SUITE_P(
    Arguments, SimOptionsTest,
    ::testing::Values(
        OptionsCase{"serverOnly", kServer, nullptr, {"127.0.0.5"}},
        OptionsCase{"countGivesConsecutiveAddresses",
                    kServer + QStringList{"--count", "3"},
                    nullptr,
                    {"127.0.0.5", "127.0.0.6", "127.0.0.7"}},
        OptionsCase{"sourcesGiveTheCount",
                    kServer + QStringList{"--source", "127.0.0.5,127.0.1.5"},
                    nullptr,
                    {"127.0.0.5", "127.0.1.5"}},
        OptionsCase{"countMatchingSources",
                    kServer + QStringList{"--count", "2", "--source", "127.0.0.5, 127.0.1.5"},
                    nullptr,
                    {"127.0.0.5", "127.0.1.5"}},
        OptionsCase{
            "wideDisplay", kServer + QStringList{"--size", "8x20"}, nullptr, {"127.0.0.5"}, 8, 20},
        OptionsCase{"localhostName", {"--server", "localhost:1001"}, nullptr, {"127.0.0.5"}},
        OptionsCase{"networkAllowed",
                    {"--server", "10.20.0.1:1001", "--source", "10.20.0.5", "--allow-network"},
                    nullptr,
                    {"10.20.0.5"}},
        OptionsCase{"serverMissing", {"--count", "2"}, "--server HOST:PORT is required"},
        OptionsCase{"serverWithoutPort", {"--server", "127.0.0.1"}, "IPv4 address and a port"},
        OptionsCase{"serverPortZero", {"--server", "127.0.0.1:0"}, "IPv4 address and a port"},
        OptionsCase{"serverHostName", {"--server", "example.org:1001"}, "IPv4 address and a port"},
        OptionsCase{"serverOutsideLoopback",
                    {"--server", "192.168.1.10:1001"},
                    "refusing server address 192.168.1.10"},
        OptionsCase{"sourceOutsideLoopback",
                    kServer + QStringList{"--source", "127.0.0.5,10.0.0.5"},
                    "refusing source address 10.0.0.5"},
        OptionsCase{"sourceNotAnAddress", kServer + QStringList{"--source", "127.0.0"},
                    "not an IPv4 address"},
        OptionsCase{"sourceTwice", kServer + QStringList{"--source", "127.0.0.5,127.0.0.5"},
                    "given twice"},
        OptionsCase{"countMismatch", kServer + QStringList{"--count", "3", "--source", "127.0.0.5"},
                    "does not match"},
        OptionsCase{"countZero", kServer + QStringList{"--count", "0"}, "--count must be"},
        OptionsCase{"badSize", kServer + QStringList{"--size", "2x40"},
                    "--size must be 4x16 or 8x20"},
        OptionsCase{"badDelay", kServer + QStringList{"--reconnect-delay", "-1"},
                    "--reconnect-delay"},
        OptionsCase{"recordDirAndPassword",
                    kServer + QStringList{"--record-dir", "/tmp/r", "--config-password", "abc123"},
                    nullptr,
                    {"127.0.0.5"}},
        OptionsCase{"recordDirEmpty", kServer + QStringList{"--record-dir="},
                    "--record-dir needs a folder"},
        OptionsCase{"passwordTooShort", kServer + QStringList{"--config-password", "12345"},
                    "--config-password must be six characters"},
        OptionsCase{"peripherals",
                    kServer + QStringList{"--serial-device", "/dev/pts/9", "--serial-port", "r",
                                          "--printer", "silent", "--scale", "--weight", "2,5kg"},
                    nullptr,
                    {"127.0.0.5"}},
        OptionsCase{"serialPortLetter", kServer + QStringList{"--serial-port", "l"},
                    "--serial-port must be h or r"},
        OptionsCase{"printerReply", kServer + QStringList{"--printer", "maybe"},
                    "--printer must be ack, refuse or silent"},
        OptionsCase{"serialDeviceEmpty", kServer + QStringList{"--serial-device="},
                    "--serial-device needs a device"},
        OptionsCase{"unknownOption", kServer + QStringList{"--bogus"}, "bogus"},
        OptionsCase{"strayArgument", kServer + QStringList{"stray"}, "unexpected argument: stray"}),
    [](const auto &info) { return std::string(info.param.name); });

// --help only sets showHelp. helpText is static and must contain each listed word, from every
// option to script forms such as "expect TEXT" and the exit status section.
TEST(SimOptionsHelpTest, HelpDocumentsEveryOptionAndTheScriptLanguage)
{
    const SimOptions o = SimOptions::parse({"varnelo-termsim", "--help"});
    EXPECT_TRUE(o.showHelp);
    const QString help = SimOptions::helpText();
    for (const char *word :
         {"--server", "--count", "--serial-device", "--printer", "--scale", "--weight", "--source",
          "--size", "--protocol", "--script", "--log-dir", "--config-port", "--reconnect-delay",
          "--allow-network", "127.0.0.0/8", "expect TEXT", "silent on|off", "reconnect",
          "Exit status"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
}

} // namespace

// Peripheral flags fill the peripherals struct. The weight text is kept byte for byte, comma and
// blank included. Without the flags, the printer replies Acknowledge, the scale is off and no
// serial device is set.
TEST(SimOptionsConfigTest, PeripheralDevicesReachTheOptions)
{
    const SimOptions o =
        SimOptions::parse(QStringList{"varnelo-termsim"} + kServer +
                          QStringList{"--serial-device", "/tmp/cable", "--serial-port", "r",
                                      "--printer", "refuse", "--scale", "--weight", "0,500 kg"});
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    EXPECT_EQ(o.peripherals.serialDevice, QStringLiteral("/tmp/cable"));
    EXPECT_EQ(o.peripherals.serialLetter, 'r');
    EXPECT_EQ(o.peripherals.printerReply, PeripheralSettings::PrinterReply::Refuse);
    EXPECT_TRUE(o.peripherals.scale);
    EXPECT_EQ(o.peripherals.weight, QByteArray("0,500 kg"));
    const SimOptions plain = SimOptions::parse(QStringList{"varnelo-termsim"} + kServer);
    EXPECT_EQ(plain.peripherals.printerReply, PeripheralSettings::PrinterReply::Acknowledge);
    EXPECT_FALSE(plain.peripherals.scale);
    EXPECT_TRUE(plain.peripherals.serialDevice.isEmpty());
}

// Without these options, recordDir is empty and configPassword is
// ConfigRecordStore::kDefaultPassword. A given password must be six characters, as the
// passwordTooShort case shows.
TEST(SimOptionsConfigTest, RecordFolderAndPasswordReachTheOptions)
{
    const SimOptions given = SimOptions::parse(
        QStringList{"varnelo-termsim"} + kServer +
        QStringList{"--record-dir", "/tmp/records", "--config-password", "x9y8z7"});
    EXPECT_EQ(given.recordDir, QStringLiteral("/tmp/records"));
    EXPECT_EQ(given.configPassword, QByteArray("x9y8z7"));
    const SimOptions plain = SimOptions::parse(QStringList{"varnelo-termsim"} + kServer);
    EXPECT_TRUE(plain.recordDir.isEmpty());
    EXPECT_EQ(plain.configPassword, QByteArray(ConfigRecordStore::kDefaultPassword));
}

// One --alter-write command line, with either the offset the terminal should carry or the start of
// the expected error.
struct AlterWriteCase
{
    const char *name;
    QStringList args;
    int altered;       // the offset the single terminal gets, when good
    const char *error; // the error's start, nullptr when good
};

void PrintTo(const AlterWriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class SimOptionsAlterWriteTest : public ::testing::TestWithParam<AlterWriteCase>
{
};

TEST_P(SimOptionsAlterWriteTest, FaultyTerminalFromTheCommandLine)
{
    const AlterWriteCase &c = GetParam();
    const SimOptions o = SimOptions::parse(QStringList{"varnelo-termsim"} + kServer + c.args);
    if (c.error) {
        // startsWith rather than contains, so the error must lead with the option's own message.
        EXPECT_TRUE(o.error.startsWith(QLatin1String(c.error))) << o.error.toStdString();
        return;
    }
    ASSERT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    // Asserted first so that front() is never called on an empty list. -1 in alteredByte means no
    // byte is altered.
    ASSERT_EQ(o.commandLineUnits().size(), 1);
    EXPECT_EQ(o.commandLineUnits().front().terminal.alteredByte, c.altered);
}

// Offsets from 2 to 258 are accepted, in both the separate and the "=" form. 259 and non-numbers
// are refused, with the value quoted. The option needs --config-port and a single terminal, so
// "--count 2" is refused.
INSTANTIATE_TEST_SUITE_P(
    Offsets, SimOptionsAlterWriteTest,
    ::testing::Values(
        AlterWriteCase{"none", {"--config-port"}, -1, nullptr},
        AlterWriteCase{"firstStored", {"--config-port", "--alter-write", "2"}, 2, nullptr},
        AlterWriteCase{"lastStored", {"--config-port", "--alter-write=258"}, 258, nullptr},
        AlterWriteCase{"frameByte",
                       {"--config-port", "--alter-write", "259"},
                       -1,
                       "--alter-write must be a record offset from 2 to 258, not \"259\""},
        AlterWriteCase{"notANumber",
                       {"--config-port", "--alter-write", "baud"},
                       -1,
                       "--alter-write must be a record offset"},
        AlterWriteCase{"withoutConfigPort",
                       {"--alter-write", "7"},
                       -1,
                       "--alter-write needs --config-port"},
        AlterWriteCase{"severalTerminals",
                       {"--config-port", "--count", "2", "--alter-write", "7"},
                       -1,
                       "--alter-write is for a single terminal"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SimOptionsHelpTest, HelpDescribesAlterWrite)
{
    const QString help = SimOptions::helpText();
    // The option form is checked with its dashes, and the file entry form without them, as two
    // separate phrases.
    EXPECT_TRUE(help.contains(QLatin1String("--alter-write OFFSET")));
    EXPECT_TRUE(help.contains(QLatin1String("alter-write=OFFSET"))) << "and the file's entry";
}
