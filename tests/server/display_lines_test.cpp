/*
 * Checks how raw terminal bytes and printer replies become text for the server's display. Each
 * received chunk becomes one line prefixed with "IP <address>: ", and a hex/decimal mode writes
 * one line per byte. Printer replies are rendered byte by byte and counted as fixed-size frames. A
 * tag's count is rewritten in place, and memo text is mapped to a single display line and back
 * again. Tables with named cases drive the chunk and frame checks.
 */
#include "server/display_lines.h"
#include "server/memo_text.h"
#include "server/printer_replies.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// One chunk case: its name, the raw bytes received and the single expected line.
struct LineCase
{
    const char *name;
    QByteArray data;
    QString line;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReceivedLineTable : public ::testing::TestWithParam<LineCase>
{
};

// The table's rule: if the first byte is a control code (below 32, or 127), the line shows chr(n)
// for that byte alone and the rest is dropped, so "\nabc" gives chr(10). Otherwise every byte
// becomes the character of the same code and is kept whole, including a later CR.
TEST_P(ReceivedLineTable, OneLinePerChunk)
{
    EXPECT_EQ(ReceivedLine(QStringLiteral("10.0.0.7"), GetParam().data), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    FirstByte, ReceivedLineTable,
    ::testing::Values(LineCase{"text", "1234", "IP 10.0.0.7: 1234"},
                      LineCase{"backspace", "\x08", "IP 10.0.0.7: chr(8)"},
                      LineCase{"lineFeed", "\nabc", "IP 10.0.0.7: chr(10)"},
                      LineCase{"carriageReturn", "\r", "IP 10.0.0.7: chr(13)"},
                      LineCase{"arrowKeyByItsEscape", "\x1b[A", "IP 10.0.0.7: chr(27)"},
                      LineCase{"delete", "\x7f", "IP 10.0.0.7: chr(127)"},
                      LineCase{"functionKeyByteAsCp1252", "\x81", "IP 10.0.0.7: \u0081"},
                      LineCase{"accentedText", "A\xe7\xe3o", "IP 10.0.0.7: Ação"},
                      LineCase{"crLaterInTheChunkKept", "ab\r", "IP 10.0.0.7: ab\r"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HexDecLines, OneLinePerByteWithCharacterHexAndDecimal)
{
    // One line per byte: the character in brackets (a CR stays raw), two uppercase hex digits with
    // h, and the decimal with d padded to at least two digits, e.g. 5 gives 05d and 233 gives
    // 233d.
    const QStringList lines = HexDecLines(QStringLiteral("10.0.0.7"), QByteArray("A\r\x05\xe9", 4));
    EXPECT_EQ(lines, QStringList({"IP 10.0.0.7: [A] 41h - 65d", "IP 10.0.0.7: [\r] 0Dh - 13d",
                                  QStringLiteral("IP 10.0.0.7: [\u0005] 05h - 05d"),
                                  "IP 10.0.0.7: [é] E9h - 233d"}));
}

TEST(PrinterReplyLine, LettersAsThemselvesOtherBytesByCode)
{
    EXPECT_EQ(PrinterReplyLine(QByteArray("\x02\x1b\x01\x00\x00", 5)), "[2][27][1][0][0]");
    // Only the uppercase letter appears as itself here; the lowercase letter and the digit are
    // written as their decimal codes.
    EXPECT_EQ(PrinterReplyLine("\x02\x1b"
                               "Aa1"),
              "[2][27]A[97][49]");
}

// One framing case: the bytes, whether they start a reply, and how many frames count as
// acknowledgements and as others.
struct CountCase
{
    const char *name;
    QByteArray data;
    bool startsChunk;
    int acknowledgements;
    int others;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrinterFrameTable : public ::testing::TestWithParam<CountCase>
{
};

// The table's rules: a chunk starts a reply only when it begins with bytes 2 then 27 and holds at
// least four bytes. Frames are five bytes, but a trailing four-byte frame still counts, while
// three trailing bytes or following text add nothing. The first four bytes decide between
// acknowledgement and other.
TEST_P(PrinterFrameTable, FramesOfAtLeastFourBytes)
{
    const CountCase &c = GetParam();
    EXPECT_EQ(PrinterReplies::startsChunk(c.data), c.startsChunk);
    const PrinterReplies::Count n = PrinterReplies::count(c.data);
    EXPECT_EQ(n.acknowledgements, c.acknowledgements);
    EXPECT_EQ(n.others, c.others);
}

// Two five-byte frames that share their first two bytes and differ from the third byte on.
const QByteArray kAck("\x02\x1b\x01\x00\x00", 5);
const QByteArray kBusy("\x02\x1b\x05\x10\x20", 5);

INSTANTIATE_TEST_SUITE_P(
    Frames, PrinterFrameTable,
    ::testing::Values(CountCase{"oneAck", kAck, true, 1, 0},
                      CountCase{"twoAcks", kAck + kAck, true, 2, 0},
                      CountCase{"ackThenOther", kAck + kBusy, true, 1, 1},
                      CountCase{"ackThenFourBytes", kAck + kAck.left(4), true, 2, 0},
                      CountCase{"fourBytesAlone", kAck.left(4), true, 1, 0},
                      CountCase{"ackThenThreeBytes", kAck + kAck.left(3), true, 1, 0},
                      CountCase{"fourByteOther", kBusy.left(4), true, 0, 1},
                      CountCase{"threeBytes", kAck.left(3), false, 0, 0},
                      CountCase{"ackThenText", kAck + "hello", true, 1, 0},
                      CountCase{"textFirst", "x" + kAck, false, 0, 0},
                      CountCase{"stxWithoutEsc",
                                "\x02"
                                "Axyz",
                                false, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WithReceivedCount, ReplacesTheNumberAfterTheTag)
{
    const QString tag = QStringLiteral("TCP-IP:");
    // The digits right after the tag are replaced and any space between them is kept, so "TCP-IP:
    // 0" becomes "TCP-IP: 12".
    EXPECT_EQ(WithReceivedCount("Bytes Recebidos pela Rede TCP-IP: 0", tag, 12),
              "Bytes Recebidos pela Rede TCP-IP: 12");
    EXPECT_EQ(WithReceivedCount("TCP-IP:1234 bytes", tag, 7), "TCP-IP:7 bytes");
    // A tag at the very end gets the number appended, and text without the tag comes back
    // unchanged.
    EXPECT_EQ(WithReceivedCount("TCP-IP:", tag, 3), "TCP-IP:3");
    EXPECT_EQ(WithReceivedCount("no tag", tag, 3), "no tag");
}

TEST(MemoText, ControlBytesStayInTheirLineAndComeBack)
{
    const QString line = QStringLiteral("IP 10.0.0.7: ab\r\n\x1b[A\tend");
    // CR and LF are swapped for other characters so that a received line stays one memo line,
    // while a tab is left as it is.
    const QString shown = MemoShown(line);
    EXPECT_FALSE(shown.contains(QLatin1Char('\r')));
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    EXPECT_TRUE(shown.contains(QLatin1Char('\t')));
    // MemoStored undoes MemoShown exactly, so the stored line equals the original.
    EXPECT_EQ(MemoStored(shown), line);
    EXPECT_EQ(MemoShown("plain text é"), "plain text é");
}

} // namespace
