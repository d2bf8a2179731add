/*
 * Checks the text-printing helpers: the built-in test page for each port, splitting file bytes
 * into CR LF terminated lines, cutting lines or raw text into writes of at most 999 bytes, and
 * dropping one final line end. copyWrites and textWrites both cut a byte stream at fixed 999-byte
 * steps whatever the line boundaries are. Joining their writes must give back the input bytes
 * unchanged.
 */
#include "peripherals/print_text.h"

#include <gtest/gtest.h>

namespace {

using PrintText::Port;

// Reduces each write to its length so a whole cut pattern such as {999, 999, 502} compares in one
// assertion.
QList<qsizetype> sizes(const QList<QByteArray> &writes)
{
    QList<qsizetype> result;
    for (const QByteArray &w : writes)
        result.append(w.size());
    return result;
}

TEST(DefaultPage, ParallelAndSerialPages)
{
    const QByteArray parallel = PrintText::defaultPage(Port::Parallel);
    const QByteArray serial = PrintText::defaultPage(Port::Serial);
    // The pages differ only in the port word, written twice: PARALELA and Paralela are each two
    // bytes longer than SERIAL and serial, so 87 against 83. Both pages end their second line and
    // then add seven empty CR LF lines.
    EXPECT_EQ(parallel.size(), 87);
    EXPECT_EQ(serial.size(), 83);
    EXPECT_EQ(parallel, "ALTO - TESTE DE IMPRESSAO PARALELA\r\nbaixa - teste de impressao "
                        "Paralela\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(serial, "ALTO - TESTE DE IMPRESSAO SERIAL\r\nbaixa - teste de impressao "
                      "serial\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
}

// One row of the split table: a name for the test title, the raw file bytes, and the lines
// expected back.
struct LinesCase
{
    const char *name;
    QByteArray content;
    QList<QByteArray> lines;
};

// Lets gtest name a failing case by its label instead of dumping its byte arrays.
void PrintTo(const LinesCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileLines : public ::testing::TestWithParam<LinesCase>
{
};

TEST_P(FileLines, SplitAtCrLf)
{
    EXPECT_EQ(PrintText::fileLines(GetParam().content), GetParam().lines);
}

// The rows set the splitting rules: an empty file gives no lines, a last line without an ending
// gets CR LF added, and only CR LF ends a line, so a lone LF stays inside it. NUL and high bytes
// pass through untouched; the explicit length 4 keeps the embedded NUL in the literal.
INSTANTIATE_TEST_SUITE_P(
    Files, FileLines,
    ::testing::Values(LinesCase{"empty", "", {}},
                      LinesCase{"twoLines", "AB\r\nC\r\n", {"AB\r\n", "C\r\n"}},
                      LinesCase{"lastLineUnended", "AB\r\nC", {"AB\r\n", "C\r\n"}},
                      LinesCase{"blankLines", "\r\n\r\n", {"\r\n", "\r\n"}},
                      LinesCase{"loneLfStaysInside", "A\nB\r\n", {"A\nB\r\n"}},
                      LinesCase{"binaryBytesKept",
                                QByteArray("\x00\xff\r\n", 4),
                                {QByteArray("\x00\xff\r\n", 4)}}),
    [](const auto &info) { return std::string(info.param.name); });

// 50 lines of 50 bytes make 2500 bytes. Cut every 999 bytes regardless of line ends, that leaves
// 2500 − 1998 = 502 for the last write.
TEST(CopyWrites, A2500ByteFileGoesIn999And999And502)
{
    // 50 lines of 50 bytes.
    const QByteArray line = QByteArray(48, 'x') + "\r\n";
    const QList<QByteArray> lines(50, line);
    const QList<QByteArray> writes = PrintText::copyWrites(lines);
    EXPECT_EQ(sizes(writes), (QList<qsizetype>{999, 999, 502}));
    EXPECT_EQ(writes.join(), line.repeated(50));
}

// With nothing to copy the result is still one empty write, never an empty list.
TEST(CopyWrites, NoLinesStillCloseWithAnEmptyWrite)
{
    EXPECT_EQ(PrintText::copyWrites({}), QList<QByteArray>{QByteArray()});
}

// 4 + 2502 = 2506 bytes in all. The long line is cut mid-line across writes, giving 999, 999 and
// 2506 − 1998 = 508.
TEST(CopyWrites, ALineLongerThanTwoWritesIsCutWithoutLosingBytes)
{
    QByteArray longLine(2500, 'y');
    longLine += "\r\n";
    const QList<QByteArray> writes = PrintText::copyWrites({"ab\r\n", longLine});
    EXPECT_EQ(sizes(writes), (QList<qsizetype>{999, 999, 508}));
    EXPECT_EQ(writes.join(), "ab\r\n" + longLine);
}

TEST(CopyWrites, ExactlyOneFullWriteLeavesNoRest)
{
    const QList<QByteArray> writes = PrintText::copyWrites({QByteArray(1000, 'z')});
    // 1000 bytes give one full 999-byte write plus a 1-byte write, with no extra empty write after
    // them.
    EXPECT_EQ(sizes(writes), (QList<qsizetype>{999, 1}));
}

// Raw text is cut the same way: 87 bytes fit in one write, 2000 give 999, 999, 2, and empty text
// still gives one empty write.
TEST(TextWrites, CutsAtMost999)
{
    EXPECT_EQ(sizes(PrintText::textWrites(QByteArray(87, 'a'))), QList<qsizetype>{87});
    EXPECT_EQ(sizes(PrintText::textWrites(QByteArray(2000, 'a'))), (QList<qsizetype>{999, 999, 2}));
    EXPECT_EQ(sizes(PrintText::textWrites({})), QList<qsizetype>{0});
}

// Only a trailing CR LF is removed, and just one: a bare LF or no ending leaves the text as is,
// and a blank final line loses only its own CR LF.
TEST(WithoutFinalLineEnd, DropsOneLineEndAfterTheLastLineOnly)
{
    EXPECT_EQ(PrintText::withoutFinalLineEnd("AB\r\n"), "AB");
    EXPECT_EQ(PrintText::withoutFinalLineEnd("AB\r\nC\r\n"), "AB\r\nC");
    EXPECT_EQ(PrintText::withoutFinalLineEnd("AB\r\n\r\n"), "AB\r\n");
    EXPECT_EQ(PrintText::withoutFinalLineEnd("AB"), "AB");
    EXPECT_EQ(PrintText::withoutFinalLineEnd("AB\n"), "AB\n");
    EXPECT_EQ(PrintText::withoutFinalLineEnd({}), "");
}

} // namespace
