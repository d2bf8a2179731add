/*
 * Checks CommandLine::parse against tables of argument lists, then runs the built program for the
 * options that end it early. Each case puts the program name in front of its arguments and
 * compares the parsed fields. An error is checked either as empty or not, or, for the headless
 * options, by a fragment of its message.
 */
#include "app/command_line.h"
#include "harness/program_run.h"

#include <gtest/gtest.h>

// Expected results for one argument list; error means cmd.error is not empty.
struct CommandLineCase
{
    const char *name;
    QStringList args;
    QString dir;
    bool version;
    bool help;
    bool error;
    bool demo;
};

// Named in test output instead of a byte dump.
void PrintTo(const CommandLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, Parses)
{
    const auto &c = GetParam();
    QStringList argv{QStringLiteral("varnelo")};
    argv += c.args;
    const CommandLine cmd = CommandLine::parse(argv);
    EXPECT_EQ(cmd.dir, c.dir);
    EXPECT_EQ(cmd.showVersion, c.version);
    EXPECT_EQ(cmd.showHelp, c.help);
    EXPECT_EQ(!cmd.error.isEmpty(), c.error);
    EXPECT_EQ(cmd.demo, c.demo);
}

// demoWithStray shows that --demo stays set when a later stray argument is an error; in
// qtValueIsNotOurs, -style takes --demo as its value, so demo stays off and nothing fails.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"none", {}, {}, false, false, false, false},
        CommandLineCase{"dirSeparate", {"--dir", "/tmp/x"}, "/tmp/x", false, false, false, false},
        CommandLineCase{"dirJoined", {"--dir=/tmp/y"}, "/tmp/y", false, false, false, false},
        CommandLineCase{"version", {"--version"}, {}, true, false, false, false},
        CommandLineCase{"help", {"--help"}, {}, false, true, false, false},
        CommandLineCase{"dirMissing", {"--dir"}, {}, false, false, true, false},
        CommandLineCase{"dirEmpty", {"--dir="}, {}, false, false, true, false},
        CommandLineCase{"unknownOption", {"--bogus"}, {}, false, false, true, false},
        CommandLineCase{"strayArgument", {"stray"}, {}, false, false, true, false},
        CommandLineCase{"demo", {"--demo"}, {}, false, false, false, true},
        CommandLineCase{
            "demoWithDir", {"--demo", "--dir", "/tmp/d"}, "/tmp/d", false, false, false, true},
        CommandLineCase{"demoWithStray", {"--demo", "3"}, {}, false, false, true, true},
        // Qt's own options are left to QApplication, with their values.
        CommandLineCase{"qtPlatform",
                        {"-platform", "offscreen", "--dir", "/tmp/q"},
                        "/tmp/q",
                        false,
                        false,
                        false,
                        false},
        CommandLineCase{
            "qtStyleJoined", {"-style=fusion", "--help"}, {}, false, true, false, false},
        CommandLineCase{
            "qtDoubleDash", {"--platform", "xcb", "--version"}, {}, true, false, false, false},
        CommandLineCase{"qtFlag", {"-reverse", "--demo"}, {}, false, false, false, true},
        CommandLineCase{"qtValueIsNotOurs", {"-style", "--demo"}, {}, false, false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The alone case expects port 0, metrics port 0 and an empty address for options that were not
// given.
struct HeadlessCase
{
    const char *name;
    QStringList args;
    quint16 port;
    const char *metricsAddress; // empty: none
    quint16 metricsPort;
    const char *error; // a part of the message, or empty
};

void PrintTo(const HeadlessCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeadlessOptionsTest : public ::testing::TestWithParam<HeadlessCase>
{
};

TEST_P(HeadlessOptionsTest, Parses)
{
    const auto &c = GetParam();
    const CommandLine cmd = CommandLine::parse(QStringList{QStringLiteral("varnelo")} + c.args);
    // An empty fragment is found in any message, so the next check requires the message to be
    // empty exactly when no fragment is expected.
    EXPECT_TRUE(cmd.error.contains(QString::fromLatin1(c.error))) << cmd.error.toStdString();
    EXPECT_EQ(cmd.error.isEmpty(), *c.error == '\0') << cmd.error.toStdString();
    // Fields are compared only after a parse that succeeded.
    if (!cmd.error.isEmpty())
        return;
    EXPECT_TRUE(cmd.headless);
    EXPECT_EQ(cmd.port, c.port);
    EXPECT_EQ(cmd.metricsPort, c.metricsPort);
    EXPECT_EQ(cmd.metricsAddress.toString(), QString::fromLatin1(c.metricsAddress));
}

// Ports outside 1 to 65535, non-numbers, a metrics value with no port, or an address that is not
// dotted IPv4 all fail; --port and --metrics need --headless, and --demo cannot go with it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, HeadlessOptionsTest,
    ::testing::Values(
        HeadlessCase{"alone", {"--headless"}, 0, "", 0, ""},
        HeadlessCase{"port", {"--headless", "--port", "2001"}, 2001, "", 0, ""},
        HeadlessCase{"portJoined", {"--headless", "--port=65535"}, 65535, "", 0, ""},
        // A bare port is served on loopback only.
        HeadlessCase{"metricsBarePort", {"--headless", "--metrics", "9464"}, 0, "127.0.0.1", 9464,
                     ""},
        HeadlessCase{"metricsLocalhost", {"--headless", "--metrics=localhost:9464"}, 0,
                     "127.0.0.1", 9464, ""},
        // Any other address only when written out.
        HeadlessCase{"metricsEveryInterface", {"--headless", "--metrics", "0.0.0.0:9100"}, 0,
                     "0.0.0.0", 9100, ""},
        HeadlessCase{"portZero", {"--headless", "--port", "0"}, 0, "", 0, "1 to 65535"},
        HeadlessCase{"portTooBig", {"--headless", "--port", "65536"}, 0, "", 0, "1 to 65535"},
        HeadlessCase{"portText", {"--headless", "--port", "abc"}, 0, "", 0, "\"abc\""},
        HeadlessCase{"portMissing", {"--headless", "--port"}, 0, "", 0, "--port"},
        HeadlessCase{"metricsNoPort", {"--headless", "--metrics", "127.0.0.1:"}, 0, "", 0,
                     "--metrics needs"},
        HeadlessCase{"metricsBadAddress", {"--headless", "--metrics", "10.0.0.300:9464"}, 0, "",
                     0, "not an IPv4 address"},
        HeadlessCase{"metricsHostName", {"--headless", "--metrics", "example:9464"}, 0, "", 0,
                     "not an IPv4 address"},
        HeadlessCase{"portWithoutHeadless", {"--port", "2001"}, 0, "", 0, "go with --headless"},
        HeadlessCase{"metricsWithoutHeadless", {"--metrics", "9464"}, 0, "", 0,
                     "go with --headless"},
        HeadlessCase{"demoAndHeadless", {"--demo", "--headless"}, 0, "", 0, "--demo"}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

const QString kProgram = QStringLiteral(VARNELO_BINARY_DIR "/src/app/varnelo");

// What a machine without any display gives the program: no DISPLAY, no
// WAYLAND_DISPLAY and no Qt platform chosen.
ProgramOptions withoutDisplay()
{
    ProgramOptions options;
    // The environment holds only PATH.
    options.environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    return options;
}

TEST(CommandLineProgram, HelpVersionAndMistakesNeedNoDisplay)
{
    const ProgramRun help = runProgram(kProgram, {QStringLiteral("--help")}, withoutDisplay());
    EXPECT_EQ(help.exitCode, 0) << help.problem.toStdString() << help.err.toStdString();
    // Help output must equal helpText() exactly; the version line is the name, the build's version
    // and a newline.
    EXPECT_EQ(QString::fromLocal8Bit(help.out), CommandLine::helpText());

    const ProgramRun version =
        runProgram(kProgram, {QStringLiteral("--version")}, withoutDisplay());
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QByteArray("varnelo " VARNELO_VERSION "\n"));

    const ProgramRun wrong = runProgram(kProgram, {QStringLiteral("--bogus")}, withoutDisplay());
    // An unknown option exits with code 2 and names the option on stderr.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.startsWith("varnelo: unknown option: --bogus\n")) << wrong.err.data();
}

} // namespace
