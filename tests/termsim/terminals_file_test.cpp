// The terminals file read line by line: what each field does to a terminal
// made from the command line's defaults, and the message every kind of bad
// line gets.

#include "script.h"
#include "sim_options.h"
#include "terminals_file.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// An absolute path, so a relative record= on a line resolves under /srv/class; the file itself is
// never read.
const QString kFile = QStringLiteral("/srv/class/room.terminals");

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
SimUnitSettings defaultsFrom(const QStringList &extra = {})
{
    const SimOptions o =
        SimOptions::parse(QStringList{"varnelo-termsim", "--server", "127.0.0.1:1001"} + extra);
    EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
    return o.unitDefaults();
}

// Lists every compared field by name for the failure message. Each two-argument arg() fills the
// two lowest remaining placeholders.
std::string describe(const SimUnitSettings &u)
{
    const auto &t = u.terminal;
    const auto &d = u.devices;
    return QStringLiteral("%1 mac=%2 %3x%4 protocol=%5 config-port=%6 password=%7 record=%8 "
                          "printer=%9/%10 scale=%11 weight=%12 biometric=%13 graphic=%14 "
                          "serial=%15/%16")
        .arg(t.source.toString(), t.mac)
        .arg(t.rows)
        .arg(t.columns)
        .arg(t.protocol)
        .arg(u.configPort)
        .arg(QString::fromLatin1(t.configPassword), t.recordFile)
        .arg(d.printer)
        .arg(int(d.printerReply))
        .arg(d.scale)
        .arg(QString::fromLatin1(d.weight))
        .arg(u.biometric)
        .arg(u.graphic)
        .arg(d.serialDevice, QString(QLatin1Char(d.serialLetter)))
        .toStdString();
}

struct GoodLine
{
    const char *name;
    QByteArray line;
    // Turns the defaults (with the line's address already set) into what the line should give.
    void (*expected)(SimUnitSettings &);
};

void PrintTo(const GoodLine &c, std::ostream *os)
{
    *os << c.name;
}

class TerminalsFileLineTest : public ::testing::TestWithParam<GoodLine>
{
};

TEST_P(TerminalsFileLineTest, SetsWhatTheLineNames)
{
    // --config-port is on, so lines that use password, record or alter-write are accepted.
    const SimUnitSettings defaults = defaultsFrom({"--config-port"});
    const TerminalsFile file =
        ParseTerminalsFile("# comment\n\n" + GetParam().line, kFile, defaults);
    ASSERT_TRUE(file.errors.isEmpty()) << file.errors.join('\n').toStdString();
    ASSERT_EQ(file.units.size(), 1);
    SimUnitSettings expected = defaults;
    // The address is set first; each case's function then changes only what its line names.
    expected.terminal.source = QHostAddress(QStringLiteral("127.0.0.9"));
    GetParam().expected(expected);
    EXPECT_EQ(file.units.first(), expected)
        << "got      " << describe(file.units.first()) << "\nexpected " << describe(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalsFileLineTest,
    ::testing::Values(
        GoodLine{"addressAlone", "127.0.0.9", [](SimUnitSettings &) {}},
        GoodLine{"macAndBigDisplay", "127.0.0.9 mac=02:b4:e6:00:00:09 size=8x20",
                 [](SimUnitSettings &u) {
                     u.terminal.mac = QStringLiteral("02B4E6000009");
                     u.terminal.rows = 8;
                     u.terminal.columns = 20;
                 }},
        GoodLine{"protocolAndPassword", "127.0.0.9  protocol\tpassword=654321\r",
                 [](SimUnitSettings &u) {
                     u.terminal.protocol = true;
                     u.terminal.configPassword = "654321";
                 }},
        GoodLine{"recordBesideTheFile", "127.0.0.9 record=records/t9.rec",
                 [](SimUnitSettings &u) {
                     u.terminal.recordFile = QStringLiteral("/srv/class/records/t9.rec");
                 }},
        GoodLine{"faultyTerminal", "127.0.0.9 alter-write=7",
                 [](SimUnitSettings &u) { u.terminal.alteredByte = 7; }},
        GoodLine{"recordAbsolute", "127.0.0.9 record=/var/t9.rec",
                 [](SimUnitSettings &u) { u.terminal.recordFile = QStringLiteral("/var/t9.rec"); }},
        GoodLine{"listedDevicesReplaceTheDefaultSet",
                 "127.0.0.9 printer=refuse scale weight=\"  2,000 kg\"",
                 [](SimUnitSettings &u) {
                     u.devices.printerReply = PeripheralSettings::PrinterReply::Refuse;
                     u.devices.scale = true;
                     u.devices.weight = "  2,000 kg";
                     u.biometric = false;
                     u.graphic = false;
                 }},
        GoodLine{"printerNoneFitsNothing", "127.0.0.9 printer=none",
                 [](SimUnitSettings &u) {
                     u.devices.printer = false;
                     u.biometric = false;
                     u.graphic = false;
                 }},
        GoodLine{"biometricAndGraphicOnly", "127.0.0.9 BIOMETRIC graphic",
                 [](SimUnitSettings &u) { u.devices.printer = false; }},
        GoodLine{"serialBridgeKeepsTheDevices", "127.0.0.9 serial=/dev/pts/7 serial-port=r",
                 [](SimUnitSettings &u) {
                     u.devices.serialDevice = QStringLiteral("/dev/pts/7");
                     u.devices.serialLetter = 'r';
                 }},
        GoodLine{"quotedValueWithEqualsSign", "127.0.0.9 scale weight=\"a=b\"",
                 [](SimUnitSettings &u) {
                     u.devices.printer = false;
                     u.devices.scale = true;
                     u.devices.weight = "a=b";
                     u.biometric = false;
                     u.graphic = false;
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadLine
{
    const char *name;
    QByteArray line;
    const char *message; // what follows "room.terminals:3: "
};

void PrintTo(const BadLine &c, std::ostream *os)
{
    *os << c.name;
}

class TerminalsFileBadLineTest : public ::testing::TestWithParam<BadLine>
{
};

TEST_P(TerminalsFileBadLineTest, NamesFileLineAndReason)
{
    const TerminalsFile file = ParseTerminalsFile("127.0.0.5\n# the next one is wrong\n" +
                                                      GetParam().line + "\n127.0.0.6\n",
                                                  kFile, defaultsFrom());
    ASSERT_EQ(file.errors.size(), 1) << file.errors.join('\n').toStdString();
    EXPECT_EQ(file.errors.first(),
              kFile + QStringLiteral(":3: ") + QLatin1String(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalsFileBadLineTest,
    ::testing::Values(
        BadLine{"notAnAddress", "127.0.0.300 size=4x16", "\"127.0.0.300\" is not an IPv4 address"},
        BadLine{"localhostIsNoTerminal", "localhost", "\"localhost\" is not an IPv4 address"},
        BadLine{"fieldBeforeTheAddress", "mac=02b4e6000009 127.0.0.9",
                "a line starts with the terminal's address, not \"mac\""},
        BadLine{"outsideLoopback", "10.0.0.5",
                "refusing address 10.0.0.5 outside 127.0.0.0/8; give --allow-network to use it"},
        BadLine{"unknownField", "127.0.0.9 colour=red", "unknown field \"colour\""},
        BadLine{"badMac", "127.0.0.9 mac=02b4e6", "\"02b4e6\" is not a MAC address"},
        BadLine{"badSize", "127.0.0.9 size=6x10", "size must be 4x16 or 8x20, not \"6x10\""},
        BadLine{"badPrinter", "127.0.0.9 printer=jam",
                "printer must be ack, refuse, silent or none, not \"jam\""},
        BadLine{"badSerialPort", "127.0.0.9 serial-port=x",
                "serial-port must be h or r, not \"x\""},
        BadLine{"flagWithValue", "127.0.0.9 scale=yes", "scale takes no value"},
        BadLine{"valueMissing", "127.0.0.9 mac", "mac needs a value (mac=...)"},
        BadLine{"valueEmpty", "127.0.0.9 serial=", "serial needs a value (serial=...)"},
        BadLine{"givenTwice", "127.0.0.9 size=4x16 size=8x20", "size is given twice"},
        BadLine{"bothModes", "127.0.0.9 protocol vt100", "protocol and vt100 cannot both be given"},
        BadLine{"unclosedQuote", "127.0.0.9 scale weight=\"2 kg", "a quote is not closed"},
        BadLine{"shortPassword", "127.0.0.9 config-port password=123",
                "password must be six characters"},
        BadLine{"passwordWithoutConfigPort", "127.0.0.9 password=654321",
                "password needs config-port (on the line, or --config-port)"},
        BadLine{"alterOutsideTheStoredBytes", "127.0.0.9 config-port alter-write=259",
                "alter-write must be a record offset from 2 to 258, not \"259\""},
        BadLine{"alterWithoutConfigPort", "127.0.0.9 alter-write=7",
                "alter-write needs config-port (on the line, or --config-port)"},
        BadLine{"recordWithoutConfigPort", "127.0.0.9 record=t9.rec",
                "record needs config-port (on the line, or --config-port)"},
        BadLine{"weightWithoutScale", "127.0.0.9 printer=ack weight=1kg",
                "weight needs a scale (scale on the line, or --scale)"},
        BadLine{"sameAddressAgain", "127.0.0.5 size=8x20", "127.0.0.5 is already on line 1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TerminalsFile, EveryBadLineIsToldAndTheGoodOnesAreNumberedInOrder)
{
    const TerminalsFile file = ParseTerminalsFile("127.0.0.5 mac=02b4e6000005 serial=/dev/pts/3\n"
                                                  "127.0.0.6 mac=02:B4:E6:00:00:05\n"
                                                  "127.0.0.7 serial=/dev/pts/3\n"
                                                  "127.0.1.5 size=2x2\n"
                                                  "127.0.0.8\n",
                                                  QStringLiteral("t.terminals"), defaultsFrom());
    EXPECT_EQ(file.errors, (QStringList{
                               "t.terminals:2: MAC 02B4E6000005 is already on line 1",
                               "t.terminals:3: serial device /dev/pts/3 is already on line 1",
                               "t.terminals:4: size must be 4x16 or 8x20, not \"2x2\"",
                           }));
    ASSERT_EQ(file.units.size(), 2);
    EXPECT_EQ(file.units.at(0).terminal.number, 1);
    EXPECT_EQ(file.units.at(1).terminal.number, 2);
    EXPECT_EQ(file.units.at(1).terminal.source, QHostAddress(QStringLiteral("127.0.0.8")));
}

// Every command-line option becomes a default for every line, and a line overrides only what it
// names.
TEST(TerminalsFile, CommandLineGivesTheDefaultsALineOverrides)
{
    const SimUnitSettings defaults = defaultsFrom(
        {"--protocol", "--size", "8x20", "--printer", "silent", "--scale", "--weight", "9 kg",
         "--serial-port", "r", "--reconnect-delay", "250", "--reboot-ms", "700"});
    const TerminalsFile file =
        ParseTerminalsFile("127.0.0.5\n127.0.0.6 vt100 size=4x16\n", QStringLiteral("t"), defaults);
    ASSERT_TRUE(file.errors.isEmpty()) << file.errors.join('\n').toStdString();
    ASSERT_EQ(file.units.size(), 2);
    const SimUnitSettings &plain = file.units.at(0);
    EXPECT_TRUE(plain.terminal.protocol);
    EXPECT_EQ(plain.terminal.rows, 8);
    EXPECT_EQ(plain.terminal.reconnectDelayMs, 250);
    EXPECT_EQ(plain.rebootMs, 700);
    EXPECT_EQ(plain.devices.printerReply, PeripheralSettings::PrinterReply::Silent);
    EXPECT_TRUE(plain.devices.scale);
    EXPECT_EQ(plain.devices.weight, "9 kg");
    EXPECT_EQ(plain.devices.serialLetter, 'r');
    // No device is named on the first line, so all default devices stay on.
    EXPECT_TRUE(plain.biometric && plain.graphic && plain.devices.printer);
    const SimUnitSettings &changed = file.units.at(1);
    EXPECT_FALSE(changed.terminal.protocol);
    EXPECT_EQ(changed.terminal.rows, 4);
    EXPECT_EQ(changed.terminal.columns, 16);
}

TEST(TerminalsFile, EmptyFileAndTooManyTerminalsAreRefused)
{
    // A file with no terminals gets an error that names the file with no line number.
    EXPECT_EQ(ParseTerminalsFile("# nobody here\n\n", QStringLiteral("t"), defaultsFrom()).errors,
              QStringList{"t: no terminals (one address a line)"});
    QByteArray many;
    for (int i = 0; i <= kMaxSimTerminals; ++i)
        many +=
            "127.0." + QByteArray::number(i / 200) + '.' + QByteArray::number(1 + i % 200) + '\n';
    EXPECT_EQ(ParseTerminalsFile(many, QStringLiteral("t"), defaultsFrom()).errors,
              QStringList{"t: more than 200 terminals"});
}

TEST(TerminalsFile, AllowNetworkLetsOtherAddressesThrough)
{
    // With --allow-network, an address outside loopback is accepted.
    const TerminalsFile file = ParseTerminalsFile(
        "10.231.0.11 mac=02b4e6000011\n", QStringLiteral("t"), defaultsFrom({"--allow-network"}));
    EXPECT_TRUE(file.errors.isEmpty()) << file.errors.join('\n').toStdString();
    ASSERT_EQ(file.units.size(), 1);
    EXPECT_EQ(file.units.first().terminal.source, QHostAddress(QStringLiteral("10.231.0.11")));
}

TEST(TerminalsFile, OptionsThatNameTerminalsCannotComeWithTheFile)
{
    // Each option here chooses terminals on the command line, which conflicts with taking them
    // from --terminals.
    for (const QStringList &extra :
         {QStringList{"--count", "2"}, QStringList{"--source", "127.0.0.5"},
          QStringList{"--mac", "02b4e6000005"}, QStringList{"--serial-device", "/dev/pts/1"}}) {
        const SimOptions o = SimOptions::parse(
            QStringList{"varnelo-termsim", "--server", "127.0.0.1:1001", "--terminals", "f"} +
            extra);
        EXPECT_TRUE(o.error.contains(QStringLiteral("cannot be given with --terminals")))
            << extra.join(' ').toStdString() << ": " << o.error.toStdString();
    }
    // --net-apply does not name terminals, so it may come with the file.
    const SimOptions ok = SimOptions::parse(
        {"varnelo-termsim", "--server", "127.0.0.1:1001", "--terminals", "f", "--net-apply"});
    EXPECT_TRUE(ok.error.isEmpty()) << "--net-apply serves the file's terminals with a MAC";
    EXPECT_EQ(ok.terminalsFile, QStringLiteral("f"));
}

// The examples shipped for trainers: the classroom file and the session
// written for it must both be read without a complaint.
TEST(TerminalsFile, ShippedExamplesAreGood)
{
    // The build supplies the source folder as a string macro, which is joined to the literal at
    // compile time.
    const QString folder = QStringLiteral(VARNELO_SOURCE_DIR "/tools/termsim/examples/");
    QFile terminals(folder + QStringLiteral("classroom.terminals"));
    ASSERT_TRUE(terminals.open(QIODevice::ReadOnly));
    const TerminalsFile classroom =
        ParseTerminalsFile(terminals.readAll(), terminals.fileName(), defaultsFrom());
    EXPECT_TRUE(classroom.errors.isEmpty()) << classroom.errors.join('\n').toStdString();
    EXPECT_EQ(classroom.units.size(), 6);

    QFile script(folder + QStringLiteral("training.script"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    int number = 0;
    for (const QByteArray &line : script.readAll().split('\n')) {
        // Lines are numbered from 1, and each is checked against the six terminals in the file. If
        // the script ends with a newline, split() yields a final empty line, which must parse
        // cleanly too.
        const ParsedLine parsed = parseScriptLine(line, ++number, int(classroom.units.size()));
        EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    }
}

} // namespace
