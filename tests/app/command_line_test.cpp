#include "app/command_line.h"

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
        CommandLineCase{"demoWithStray", {"--demo", "3"}, {}, false, false, true, true}),
    [](const auto &info) { return std::string(info.param.name); });
