/*
 * Checks parseScriptLine, which turns one line of the simulator's script into a ScriptCommand or
 * an error text. A parameterised suite feeds good lines and compares every field of the resulting
 * command with the expected case. Further tests cover the printer replies and lines that give
 * neither a command nor an error. A second parameterised suite feeds bad lines, whose errors must
 * start with the line number and contain a given phrase. Each call passes a line number and a
 * terminal count, and the expected values follow from those two numbers.
 */
#include "script.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

// One good script line and the command it should give. Fields a case leaves out keep their
// defaults, and kinds that do not use a field must leave the command holding that same default.
struct LineCase
{
    const char *name;
    QByteArray line;
    Kind kind;
    QByteArray bytes = {};
    // Milliseconds for wait, expect and reboot. A reboot without a number expects -1, and an
    // expect without one expects kDefaultExpectMs.
    int ms = 0;
    // Terminal number for terminal commands. "terminal ALL" expects 0, the same value that
    // commands naming no terminal carry.
    int terminal = 0;
    bool on = false;
};

// gtest finds this PrintTo through the argument's namespace. Printing only the name keeps a
// failure message from dumping the whole struct's bytes.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScriptLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ScriptLineTest, Parses)
{
    const auto &c = GetParam();
    const ParsedLine parsed = parseScriptLine(c.line, 3, 2);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    ASSERT_TRUE(parsed.command.has_value());
    const ScriptCommand &cmd = *parsed.command;
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.line, 3);
    // Bytes are compared as spaced hex, so a mismatch in control bytes such as 0x1b prints
    // readably rather than as raw escape characters.
    EXPECT_EQ(cmd.bytes.toHex(' '), c.bytes.toHex(' '));
    EXPECT_EQ(cmd.ms, c.ms);
    EXPECT_EQ(cmd.terminal, c.terminal);
    EXPECT_EQ(cmd.on, c.on);
}

// "send" keeps its argument from the second character after the command, so "send  two words "
// gives " two words " with the blanks, while a trailing \r\n is dropped. Command words and key
// names ignore case. A group like <27> is a decimal byte value, 0x1b. "key" joins the bytes of
// each named key: "1 2 enter" gives "12\r". A trailing number on expect is a timeout only if text
// remains before it, so "expect 1234" is text with kDefaultExpectMs. Card text gains a final \r.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptLineTest,
    ::testing::Values(
        LineCase{"sendDecimalNotation", "send <27>[H<27>[J", Kind::Send, "\x1b[H\x1b[J"},
        LineCase{"sendKeepsBlanks", "send  two words ", Kind::Send, " two words "},
        LineCase{"sendDropsLineEnd", "send hi\r\n", Kind::Send, "hi"},
        LineCase{"sendIndentedUpperCase", "  SEND x", Kind::Send, "x"},
        LineCase{"keyUp", "key up", Kind::Key, "\x1b[A"},
        LineCase{"keyDown", "key down", Kind::Key, "\x1b[B"},
        LineCase{"keyRight", "key right", Kind::Key, "\x1b[C"},
        LineCase{"keyLeft", "key left", Kind::Key, "\x1b[D"},
        LineCase{"keyF0Byte", "key f0", Kind::Key, "\x80"},
        LineCase{"keyF9Byte", "key F9", Kind::Key, "\x89"},
        LineCase{"keyF1EscapeForm", "key f1-esc", Kind::Key, "\x1bOP"},
        LineCase{"keyF5EscapeForm", "key f5-esc", Kind::Key, "\x1bOt"},
        LineCase{"keyF10", "key f10", Kind::Key, "\x1bOx"},
        LineCase{"keySeveral", "key 1 2 enter", Kind::Key, "12\r"},
        LineCase{"keyEditing", "key bs del esc", Kind::Key, "\x08\x7f\x1b"},
        LineCase{"wait", "wait 250", Kind::Wait, {}, 250},
        LineCase{"waitZero", "wait 0", Kind::Wait, {}, 0},
        LineCase{"expectDefaultTimeOut", "expect 127.0.0.5", Kind::Expect, "127.0.0.5",
                 kDefaultExpectMs},
        LineCase{"expectWithTimeOut", "expect hello world 800", Kind::Expect, "hello world", 800},
        LineCase{"expectNumberAloneIsText", "expect 1234", Kind::Expect, "1234", kDefaultExpectMs},
        LineCase{"expectDecoded", "expect <27>[4i 100", Kind::Expect, "\x1b[4i", 100},
        LineCase{"terminalNumber", "terminal 2", Kind::Terminal, {}, 0, 2},
        LineCase{"terminalAll", "terminal ALL", Kind::Terminal, {}, 0, 0},
        LineCase{"silentOn", "silent on", Kind::Silent, {}, 0, 0, true},
        LineCase{"silentOff", "silent off", Kind::Silent, {}, 0, 0, false},
        LineCase{"reconnect", "reconnect", Kind::Reconnect},
        LineCase{"disconnect", "disconnect  ", Kind::Disconnect},
        LineCase{"dump", "dump", Kind::Dump}, LineCase{"clear", "clear", Kind::Clear},
        LineCase{"quit", "quit", Kind::Quit},
        LineCase{"rebootDefaultTime", "reboot", Kind::Reboot, {}, -1},
        LineCase{"rebootGivenTime", "reboot 1500", Kind::Reboot, {}, 1500},
        LineCase{"cardEndsInCr", "card 0004521987", Kind::Card, "0004521987\r"},
        LineCase{"cardDecimalNotation", "card  A<66>C ", Kind::Card, "ABC\r"},
        LineCase{"bioFingerIsAFingerprintRead", "bio finger", Kind::Bio, "#F_OK\r"}),
    [](const auto &info) { return std::string(info.param.name); });

// Each printer word must map to its own PrinterReply, and "REFUSE" shows that case is ignored. The
// line is printed with a mismatch so it names the failing case.
TEST(ScriptLineTest, PrinterTakesTheThreeReplies)
{
    using Reply = PeripheralSettings::PrinterReply;
    const std::pair<QByteArray, Reply> cases[] = {
        {"printer ack", Reply::Acknowledge},
        {"printer REFUSE", Reply::Refuse},
        {"printer silent", Reply::Silent},
    };
    for (const auto &[line, reply] : cases) {
        const ParsedLine parsed = parseScriptLine(line, 1, 1);
        ASSERT_TRUE(parsed.command.has_value()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.command->kind, Kind::Printer);
        EXPECT_EQ(parsed.command->printer, reply) << line.constData();
    }
}

// Empty, blank, lone \r and # comment lines, indented or not, give neither a command nor an error.
// A caller can therefore skip them without reporting anything.
TEST(ScriptLineTest, BlankLinesAndCommentsAreNoCommands)
{
    for (const QByteArray line : {"", "   ", "\r", "# a comment", "   # send nothing"}) {
        const ParsedLine parsed = parseScriptLine(line, 1, 1);
        EXPECT_TRUE(parsed.error.isEmpty()) << line.constData();
        EXPECT_FALSE(parsed.command.has_value()) << line.constData();
    }
}

struct BadLineCase
{
    const char *name;
    QByteArray line;
    const char *message; // part of the error after "line 7: "
};

void PrintTo(const BadLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadScriptLineTest : public ::testing::TestWithParam<BadLineCase>
{
};

TEST_P(BadScriptLineTest, NamesTheLineAndTheProblem)
{
    const ParsedLine parsed = parseScriptLine(GetParam().line, 7, 2);
    EXPECT_FALSE(parsed.command.has_value());
    EXPECT_TRUE(parsed.error.startsWith("line 7: ")) << parsed.error.toStdString();
    EXPECT_TRUE(parsed.error.contains(QLatin1String(GetParam().message)))
        << parsed.error.toStdString();
}

// Angle groups must hold decimal digits, so "<1b>" and "<x>" fail. Wait refuses words, negatives
// and 999999999. "expect <>" decodes to nothing and is an error, not an empty text. Quit and dump
// refuse any argument, and send, printer and card refuse a missing one.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptLineTest,
    ::testing::Values(BadLineCase{"unknownCommand", "sned hello", "unknown command \"sned\""},
                      BadLineCase{"terminalOutOfRange", "terminal 3", "from 1 to 2"},
                      BadLineCase{"terminalZero", "terminal 0", "from 1 to 2"},
                      BadLineCase{"terminalWord", "terminal first", "\"first\""},
                      BadLineCase{"sendNothing", "send", "needs an argument"},
                      BadLineCase{"sendBadGroup", "send <1b>[H", "not a decimal number"},
                      BadLineCase{"keyUnknown", "key up warp", "unknown key \"warp\""},
                      BadLineCase{"waitWord", "wait soon", "milliseconds"},
                      BadLineCase{"waitNegative", "wait -5", "milliseconds"},
                      BadLineCase{"waitTooLong", "wait 999999999", "milliseconds"},
                      BadLineCase{"expectBadGroup", "expect <x>", "not a decimal number"},
                      BadLineCase{"expectOnlyEmptyGroup", "expect <>", "needs a text"},
                      BadLineCase{"silentMaybe", "silent maybe", "\"on\" or \"off\""},
                      BadLineCase{"quitWithArgument", "quit now", "takes no argument"},
                      BadLineCase{"dumpWithArgument", "dump all", "takes no argument"},
                      BadLineCase{"printerNothing", "printer", "needs an argument"},
                      BadLineCase{"printerNone", "printer none", "ack, refuse or silent"},
                      BadLineCase{"rebootWord", "reboot later", "milliseconds"},
                      BadLineCase{"cardNothing", "card", "needs an argument"},
                      BadLineCase{"cardBadGroup", "card <x>1", "not a decimal number"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
