#include "app/command_line.h"
#include "harness/program_run.h"

#include <gtest/gtest.h>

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

namespace {

const QString kProgram = QStringLiteral(VARNELO_BINARY_DIR "/src/app/varnelo");

// What a machine without any display gives the program: no DISPLAY, no
// WAYLAND_DISPLAY and no Qt platform chosen.
ProgramOptions withoutDisplay()
{
    ProgramOptions options;
    options.environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    return options;
}

TEST(CommandLineProgram, HelpVersionAndMistakesNeedNoDisplay)
{
    const ProgramRun help = runProgram(kProgram, {QStringLiteral("--help")}, withoutDisplay());
    EXPECT_EQ(help.exitCode, 0) << help.problem.toStdString() << help.err.toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(help.out), CommandLine::helpText());

    const ProgramRun version =
        runProgram(kProgram, {QStringLiteral("--version")}, withoutDisplay());
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QByteArray("varnelo " VARNELO_VERSION "\n"));

    const ProgramRun wrong = runProgram(kProgram, {QStringLiteral("--bogus")}, withoutDisplay());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.startsWith("varnelo: unknown option: --bogus\n")) << wrong.err.data();
}

} // namespace
