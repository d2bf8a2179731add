#include "network/screen_emulator.h"
#include "platform/control_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace ControlBytes;

QByteArray esc(const char *rest)
{
    return QByteArray(1, kEsc) + rest;
}

// Fills every row with a distinct letter so clears and overwrites show.
void fillScreen(ScreenEmulator &screen)
{
    screen.receive(esc("[H"));
    for (int r = 0; r < ScreenEmulator::kRows; ++r)
        screen.receive(QByteArray(ScreenEmulator::kColumns, char('a' + r)));
}

// The text of a row without its trailing blanks, easier to read in failures.
QByteArray shown(const ScreenEmulator &screen, int row)
{
    QByteArray text = screen.line(row);
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

} // namespace

TEST(ScreenEmulator, StartsBlankAtTheTopLeft)
{
    ScreenEmulator screen;
    ASSERT_EQ(screen.lines().size(), ScreenEmulator::kRows);
    for (const QByteArray &line : screen.lines())
        EXPECT_EQ(line, QByteArray(ScreenEmulator::kColumns, ' '));
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.column(), 1);
}

// One case: a set-up step, the bytes received after it, and where the cursor
// ends and what a row then holds.
struct ScreenCase
{
    const char *name;
    QByteArray setup;
    QByteArray input;
    int row;
    int column;
    int checkedRow;
    QByteArray rowText; // the checked row without trailing blanks
};

void PrintTo(const ScreenCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScreenEmulatorCase : public ::testing::TestWithParam<ScreenCase>
{
};

TEST_P(ScreenEmulatorCase, Processes)
{
    const ScreenCase &c = GetParam();
    ScreenEmulator screen;
    if (!c.setup.isEmpty())
        screen.receive(c.setup);
    screen.receive(c.input);
    EXPECT_EQ(screen.row(), c.row);
    EXPECT_EQ(screen.column(), c.column);
    EXPECT_EQ(shown(screen, c.checkedRow), c.rowText);
    for (const QByteArray &line : screen.lines())
        EXPECT_EQ(line.size(), ScreenEmulator::kColumns);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ScreenEmulatorCase,
    ::testing::Values(
        ScreenCase{"placeThenWrite", {}, esc("[3;10HAB"), 3, 12, 3, QByteArray(9, ' ') + "AB"},
        ScreenCase{"rowOffScreenGoesToFirst", {}, esc("[9;5HX"), 1, 6, 1, "    X"},
        ScreenCase{"columnOffScreenGoesToFirst", {}, esc("[4;101HX"), 4, 2, 4, "X"},
        ScreenCase{"rowZeroGoesToFirst", esc("[5;5H"), esc("[0;7HX"), 1, 8, 1, "      X"},
        ScreenCase{"leadingZeroParameters", {}, esc("[02;03HX"), 2, 4, 2, "  X"},
        ScreenCase{"longColumnKeepsColumn", esc("[2;20H"), esc("[5;100HX"), 5, 21, 5,
                   QByteArray(19, ' ') + "X"},
        ScreenCase{"nonNumericColumnKeepsColumn", esc("[2;20H"), esc("[6;xHY"), 6, 21, 6,
                   QByteArray(19, ' ') + "Y"},
        ScreenCase{"emptyColumnKeepsColumn", esc("[2;20H"), esc("[3;HY"), 3, 21, 3,
                   QByteArray(19, ' ') + "Y"},
        ScreenCase{"home", esc("[6;40H"), esc("[HZ"), 1, 2, 1, "Z"},
        ScreenCase{"bareHomeWithoutBracket", esc("[6;40H"), esc("HZ"), 1, 2, 1, "Z"},
        // Without ';' the row parameter runs to the end of the chunk: "5H" is
        // not a number, so the cursor stays and nothing of it is shown.
        ScreenCase{"rowWithoutSemicolonToChunkEnd", esc("[2;3H"), esc("[5H"), 2, 3, 2, {}},
        ScreenCase{"longRowWithoutSemicolonHidden", esc("[2;3H"), esc("[5Habc"), 2, 3, 2, {}},
        ScreenCase{"rowParameterCutByEsc", esc("[2;3H"), esc("[4") + esc("[;9HQ"), 4, 10, 4,
                   QByteArray(8, ' ') + "Q"},
        // A digit parameter without ';' swallows the rest of the chunk, so an
        // attribute command hides the text sent with it.
        ScreenCase{"attributeParameterSwallowsChunk", esc("[2;3H"), esc("[0mOK"), 2, 3, 2, {}},
        // A letter this screen does not know ends the sequence and is dropped;
        // what follows it is ordinary text.
        ScreenCase{"questionMarkEndsSequence", {}, esc("[?25lX"), 1, 5, 1, "25lX"},
        ScreenCase{"unknownLetterAfterBracket", {}, esc("[KOK"), 1, 3, 1, "OK"},
        // An ESC that ends a column parameter starts the next sequence
        // instead of being swallowed as the final 'H'.
        ScreenCase{"columnCutByEsc", {}, esc("[3;7") + esc("[HA"), 1, 2, 1, "A"},
        ScreenCase{"escAtChunkEnd", esc("[2;3H"), "ab" + esc(""), 2, 5, 2, "  ab"},
        ScreenCase{"hundredAndOneCharacters", esc("[7;1H"), QByteArray(100, 'x') + 'y', 1, 2, 1,
                   "y"},
        ScreenCase{"hundredCharactersWrapToNextRow", esc("[3;1H"), QByteArray(100, 'x'), 4, 1, 3,
                   QByteArray(100, 'x')},
        ScreenCase{"carriageReturn", esc("[2;50H"), "\rA", 2, 2, 2, "A"},
        ScreenCase{"lineFeedKeepsColumn", esc("[2;5H"), "\nB", 3, 6, 3, "    B"},
        ScreenCase{"lineFeedFromLastRowWraps", esc("[7;5H"), "\nC", 1, 6, 1, "    C"},
        ScreenCase{"backspaceMovesLeftWithoutErasing", "abc", "\b\b", 1, 2, 1, "abc"},
        ScreenCase{"backspaceThenOverwrite", "abc", "\bZ", 1, 4, 1, "abZ"},
        ScreenCase{"backspaceWrapsToLastNonBlank", esc("[4;1Hfirst") + esc("[5;1H"), "\b", 4, 5, 4,
                   "first"},
        ScreenCase{"backspaceFromTopWrapsToBottom", esc("[7;1Hbottom row") + esc("[1;1H"), "\b", 7,
                   10, 7, "bottom row"},
        ScreenCase{"backspaceOntoBlankRowStopsAtFirstColumn", {}, "\b", 7, 1, 7, {}},
        ScreenCase{"backspaceOntoFullRowStaysAtLastColumn", esc("[6;1H") + QByteArray(100, 'f'),
                   "\b", 6, 100, 6, QByteArray(100, 'f')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScreenEmulator, ClearBlanksFromTheCursorRowDownAndHomes)
{
    ScreenEmulator screen;
    fillScreen(screen);
    screen.receive(esc("[4;30H") + esc("[J"));
    EXPECT_EQ(screen.row(), 1);
    EXPECT_EQ(screen.column(), 1);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(screen.line(r), QByteArray(100, char('a' + r - 1))) << "row " << r;
    for (int r = 4; r <= 7; ++r)
        EXPECT_EQ(screen.line(r), QByteArray(100, ' ')) << "row " << r;
}

TEST(ScreenEmulator, ClearFromFirstRowBlanksEverything)
{
    ScreenEmulator screen;
    fillScreen(screen);
    screen.receive(esc("[H") + esc("[J") + "menu");
    EXPECT_EQ(shown(screen, 1), "menu");
    for (int r = 2; r <= 7; ++r)
        EXPECT_EQ(screen.line(r), QByteArray(100, ' '));
}

TEST(ScreenEmulator, ClearFromCursorRowKeepsRowsAboveTheCursor)
{
    ScreenEmulator screen;
    fillScreen(screen);
    screen.receive(esc("[6;1H"));
    screen.clearFromCursorRow();
    EXPECT_EQ(screen.line(5), QByteArray(100, 'e'));
    EXPECT_EQ(screen.line(6), QByteArray(100, ' '));
    EXPECT_EQ(screen.line(7), QByteArray(100, ' '));
    EXPECT_EQ(screen.row(), 1);
}

TEST(ScreenEmulator, SequencesSplitAcrossChunksAreNotJoined)
{
    // The parameters end with the chunk they came in; what follows in the
    // next chunk is ordinary text.
    ScreenEmulator screen;
    screen.receive(esc("[3"));
    screen.receive(";9HX");
    EXPECT_EQ(shown(screen, 3), ";9HX");
}

TEST(ScreenEmulator, HighBytesAndZerosAreStoredAsReceived)
{
    ScreenEmulator screen;
    const QByteArray text("Config\xe7\xe3o\0!", 11);
    screen.receive(text);
    EXPECT_EQ(screen.line(1).left(text.size()), text);
    EXPECT_EQ(screen.column(), text.size() + 1);
}

TEST(ScreenEmulator, ReportsUpdateQuestionInAnyLanguage)
{
    for (const char *question : {"Update?", "Atualizar?", "Actualizar?"}) {
        ScreenEmulator screen;
        EXPECT_TRUE(screen.receive(esc("[5;1H") + question + " (S/N)")) << question;
        EXPECT_FALSE(screen.receive("x")) << "asked again after " << question;
    }
    ScreenEmulator screen;
    EXPECT_FALSE(screen.receive("Update"));
    EXPECT_FALSE(screen.receive("?"));
}
