#include "display_model.h"

#include <gtest/gtest.h>

namespace {

struct DisplayCase
{
    const char *name;
    int rows;
    int columns;
    DisplayModel::Mode mode;
    QByteArray input;
    QList<QByteArray> screen; // expected rows, right blanks may be left out
    int cursorRow;            // 1-based
    int cursorColumn;         // 1-based
    QMap<char, QByteArray> ports;
};

void PrintTo(const DisplayCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray padded(const QByteArray &row, int columns)
{
    return row + QByteArray(columns - row.size(), ' ');
}

constexpr auto kVt100 = DisplayModel::Mode::Vt100;
constexpr auto kProtocol = DisplayModel::Mode::Protocol;

class DisplayModelTest : public ::testing::TestWithParam<DisplayCase>
{
protected:
    static void check(const DisplayModel &d, const DisplayCase &c)
    {
        for (int r = 0; r < c.rows; ++r)
            EXPECT_EQ(d.row(r), padded(c.screen.value(r), c.columns)) << "row " << r + 1;
        EXPECT_EQ(d.cursorRow() + 1, c.cursorRow);
        EXPECT_EQ(d.cursorColumn() + 1, c.cursorColumn);
        EXPECT_EQ(d.portLogs(), c.ports);
    }
};

TEST_P(DisplayModelTest, WholeChunk)
{
    const auto &c = GetParam();
    DisplayModel d(c.rows, c.columns, c.mode);
    d.feed(c.input);
    check(d, c);
}

// TCP hands bytes over in arbitrary pieces; sequences and frames cut anywhere
// must give the same screen.
TEST_P(DisplayModelTest, ByteByByte)
{
    const auto &c = GetParam();
    DisplayModel d(c.rows, c.columns, c.mode);
    for (const char b : c.input)
        d.feed(QByteArray(1, b));
    check(d, c);
}

const QByteArray kClear("\x1b[H\x1b[J");
const QByteArray kFull4x16 = QByteArray(64, '#');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sequences, DisplayModelTest,
    ::testing::Values(
        DisplayCase{"greetingVt100", 4, 16, kVt100,
                    "old text" + kClear + "127.0.0.5\r\nAABBCCDDEEFF",
                    {"127.0.0.5", "AABBCCDDEEFF"}, 2, 13, {}},
        DisplayCase{"greetingVt100Wide", 8, 20, kVt100,
                    kFull4x16 + kClear + "127.0.1.5\r\n", {"127.0.1.5"}, 2, 1, {}},
        DisplayCase{"greetingProtocol", 4, 16, kProtocol,
                    "old text\x02L\x03\x02" "D127.0.0.5\x03", {"127.0.0.5"}, 1, 10, {}},
        DisplayCase{"cursorPosition", 4, 16, kVt100, "\x1b[3;5HX", {"", "", "    X"}, 3, 6, {}},
        DisplayCase{"cursorTwoDigitForm", 8, 20, kVt100, "\x1b[02;10HY",
                    {"", "         Y"}, 2, 11, {}},
        DisplayCase{"cursorClamped", 4, 16, kVt100, "\x1b[9;99HZ", {"", "", "", "               Z"},
                    4, 16, {}},
        DisplayCase{"cursorZeroMeansOne", 4, 16, kVt100, "\x1b[0;0HA", {"A"}, 1, 2, {}},
        DisplayCase{"homeKeepsText", 4, 16, kVt100, "ABC\r\nDEF\x1b[HX", {"XBC", "DEF"}, 1, 2, {}},
        DisplayCase{"clearFromCursor", 4, 16, kVt100, kFull4x16 + "\x1b[2;3H\x1b[J",
                    {"################", "##"}, 2, 3, {}},
        DisplayCase{"clearToCursor", 4, 16, kVt100, kFull4x16 + "\x1b[3;2H\x1b[1J",
                    {"", "", "  ##############", "################"}, 3, 2, {}},
        DisplayCase{"clearAll", 4, 16, kVt100, kFull4x16 + "\x1b[2;2H\x1b[2J", {}, 2, 2, {}},
        DisplayCase{"eraseLine", 4, 16, kVt100, "ABCDEF\x1b[1;3H\x1b[K", {"AB"}, 1, 3, {}},
        DisplayCase{"wrapAtRowEnd", 4, 16, kVt100, "0123456789ABCDEFGHIJ",
                    {"0123456789ABCDEF", "GHIJ"}, 2, 5, {}},
        DisplayCase{"fullRowThenCrLf", 4, 16, kVt100, "TESTE DE DISPLAY\r\nX",
                    {"TESTE DE DISPLAY", "X"}, 2, 2, {}},
        DisplayCase{"fullRowCursorStaysInLastColumn", 4, 16, kVt100, "TESTE DE DISPLAY",
                    {"TESTE DE DISPLAY"}, 1, 16, {}},
        DisplayCase{"backspaceOverwrites", 4, 16, kVt100, "AB\bC", {"AC"}, 1, 3, {}},
        DisplayCase{"backspaceBlankBackspaceErases", 4, 16, kVt100, "AB\b \b", {"A"}, 1, 2, {}},
        DisplayCase{"backspaceStopsAtFirstColumn", 4, 16, kVt100, "\b\bA", {"A"}, 1, 2, {}},
        DisplayCase{"lineFeedKeepsColumn", 4, 16, kVt100, "AB\nC", {"AB", "  C"}, 2, 4, {}},
        DisplayCase{"lineFeedAtLastRowScrolls", 4, 16, kVt100, "1\r\n2\r\n3\r\n4\r\n5",
                    {"2", "3", "4", "5"}, 4, 2, {}},
        DisplayCase{"wrapAtLastRowScrolls", 4, 16, kVt100, "\x1b[4;1H" + QByteArray(17, 'w'),
                    {"", "", QByteArray(16, 'w'), "w"}, 4, 2, {}},
        DisplayCase{"controlBytesIgnored", 4, 16, kVt100, QByteArray("A\x00\x07\x7f\x02\x03" "B", 7),
                    {"AB"}, 1, 3, {}},
        DisplayCase{"attributesAndKeysIgnored", 4, 16, kVt100, "\x1b[7mA\x1b[27m\x1bOP\x1b[26mB",
                    {"AB"}, 1, 3, {}},
        DisplayCase{"printerEnvelopeNotPrinted", 4, 16, kVt100,
                    "A\x1b[?24l\x1b[5iPRINT\r\n\x1b[4iB", {"AB"}, 1, 3,
                    {{'l', "PRINT\r\n"}}},
        DisplayCase{"outputsEnvelope", 4, 16, kVt100, "\x1b[?24c\x1b[5i\r\x1b[4i", {}, 1, 1,
                    {{'c', "\r"}}},
        DisplayCase{"serialPortsByLetter", 4, 16, kVt100,
                    "\x1b[?24h\x1b[5ione\x1b[4i\x1b[?24r\x1b[5itwo\x1b[4i", {}, 1, 1,
                    {{'h', "one"}, {'r', "two"}}},
        DisplayCase{"countedWriteCarriesEscapes", 4, 16, kVt100,
                    "\x1b[?24l\x1b[5i\x1b[?24w005\x1b[4iX\x1b[4iY", {"Y"}, 1, 2,
                    {{'l', "\x1b[4iX"}}},
        DisplayCase{"graphicFourDigitCount", 4, 16, kVt100,
                    "\x1b[?24v\x1b[25m\x1b[5i\x1b[?24W0003" + QByteArray("\x00\x01\x02", 3) + "\x1b[4i",
                    {}, 1, 1, {{'v', QByteArray("\x00\x01\x02", 3)}}},
        DisplayCase{"biometricStart", 4, 16, kVt100, "\x1b[?24f\x1b[5i\xff\x1b[4i", {}, 1, 1,
                    {{'f', "\xff"}}},
        DisplayCase{"otherEscapeInsideOpenPortIsData", 4, 16, kVt100,
                    "\x1b[?24h\x1b[5i\x1b[2J\x1bX\x1b[4i", {}, 1, 1, {{'h', "\x1b[2J\x1bX"}}},
        DisplayCase{"protocolPortFrames", 4, 16, kProtocol,
                    "\x02Px\x03\x02Sy\x03\x02Rz\x03\x02P\x05\x03", {}, 1, 1,
                    {{'l', "x\x05"}, {'h', "y"}, {'r', "z"}}},
        DisplayCase{"protocolTextWithLineEnds", 4, 16, kProtocol, "\x02" "DAB\r\nCD\x03",
                    {"AB", "CD"}, 2, 3, {}},
        DisplayCase{"protocolUnknownLetterIgnored", 4, 16, kProtocol, "\x02Zjunk\x03\x02" "Dok\x03",
                    {"ok"}, 1, 3, {}},
        DisplayCase{"protocolEnvelopeStillWorks", 4, 16, kProtocol,
                    "\x1b[?24c\x1b[5i[L1234]\x1b[4i", {}, 1, 1, {{'c', "[L1234]"}}},
        DisplayCase{"protocolEnvelopeTakesStx", 4, 16, kProtocol,
                    QByteArray("\x1b[?24f\x1b[5i\x02\x00\x1b[4i\x02" "Dok\x03", 21), {"ok"}, 1, 3,
                    {{'f', QByteArray("\x02\x00", 2)}}},
        DisplayCase{"vt100ModeShowsFrameLetters", 4, 16, kVt100, "\x02L\x03", {"L"}, 1, 2, {}}),
    [](const auto &info) { return std::string(info.param.name); });
// clang-format on

TEST(DisplayModelResetTest, ResetBlanksScreenAndForgetsPorts)
{
    DisplayModel d(4, 16);
    d.feed("TEXT\x1b[?24l\x1b[5iP");
    d.reset();
    EXPECT_EQ(d.text(), QByteArray(64, ' '));
    EXPECT_TRUE(d.portLogs().isEmpty());
    EXPECT_FALSE(d.portOpen());
    d.feed("A");
    EXPECT_EQ(d.row(0), padded("A", 16));
}

TEST(DisplayModelResetTest, ParserResetDropsHalfSequence)
{
    DisplayModel d(4, 16);
    d.feed("\x1b[2");
    d.resetParser();
    d.feed(";3HX");
    EXPECT_EQ(d.row(0), padded(";3HX", 16));
}

} // namespace
