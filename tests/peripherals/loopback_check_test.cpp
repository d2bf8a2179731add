/*
 * Checks LoopbackCheck: its fixed test text and evaluate(), which compares a network copy with a
 * serial copy. Equal copies that carry the text's pattern pass. Copies of unequal length, empty
 * copies or copies without the pattern fail. Copies of equal length that differ are a mismatch,
 * reported with the 50-byte block where they first differ.
 */
#include "peripherals/loopback_check.h"

#include <gtest/gtest.h>

namespace {

using LoopbackCheck::evaluate;
using LoopbackCheck::Verdict;

TEST(LoopbackTestText, IsEightNumberedLinesAndItsOwnTotal)
{
    const QByteArray text = LoopbackCheck::testText();
    // Eight lines of 48 characters plus CR LF make 400 bytes, and the 18-byte total line brings
    // that to 418.
    ASSERT_EQ(text.size(), 418);
    EXPECT_TRUE(text.startsWith("Linha:01 -ABCDEFGH-abcdefgh-12345678901234567890\r\n"));
    EXPECT_EQ(text.mid(350, 50), "Linha:08 -ABCDEFGH-abcdefgh-12345678901234567890\r\n");
    EXPECT_TRUE(text.endsWith("Linha:08 -ABCDEFGH-abcdefgh-12345678901234567890\r\n"
                              "Total: 418 Bytes\r\n"));
    EXPECT_EQ(text.count("\r\n"), 9);
}

struct EvaluationCase
{
    const char *name;
    QByteArray network;
    QByteArray serial;
    Verdict verdict;
    QByteArray sentBlock;
    QByteArray receivedBlock;
};

void PrintTo(const EvaluationCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray withByte(QByteArray text, qsizetype index, char byte)
{
    text[index] = byte;
    return text;
}

const QByteArray kText = LoopbackCheck::testText();
// Byte 75 counted from 1 is index 74, inside the second 50-byte block.
const QByteArray kByte75Changed = withByte(kText, 74, '#');
// The very last byte differs: the dump is the last, short block.
const QByteArray kLastChanged = withByte(kText, 417, '\r');

class LoopbackEvaluation : public ::testing::TestWithParam<EvaluationCase>
{
};

TEST_P(LoopbackEvaluation, JudgesTheTwoCopies)
{
    const EvaluationCase &c = GetParam();
    const LoopbackCheck::Evaluation e = evaluate(c.network, c.serial);
    EXPECT_EQ(e.verdict, c.verdict);
    EXPECT_EQ(e.sentBlock, c.sentBlock);
    EXPECT_EQ(e.receivedBlock, c.receivedBlock);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, LoopbackEvaluation,
    ::testing::Values(
        EvaluationCase{"equalCopies", kText, kText, Verdict::Pass, {}, {}},
        EvaluationCase{"byte75Differs", kText, kByte75Changed, Verdict::Mismatch, kText.mid(50, 50),
                       kByte75Changed.mid(50, 25)},
        EvaluationCase{"lastByteDiffers", kText, kLastChanged, Verdict::Mismatch,
                       kText.mid(400, 18), kLastChanged.mid(400, 18)},
        EvaluationCase{"firstByteDiffers", kText, withByte(kText, 0, 'l'), Verdict::Mismatch,
                       kText.left(50), "l"},
        EvaluationCase{"serialCopyShorter", kText, kText.left(417), Verdict::Fail, {}, {}},
        EvaluationCase{"networkCopyLonger", kText + "x", kText, Verdict::Fail, {}, {}},
        EvaluationCase{"nothingReceived", kText, {}, Verdict::Fail, {}, {}},
        EvaluationCase{"bothEmpty", {}, {}, Verdict::Fail, {}, {}},
        EvaluationCase{"equalButNoPattern", "hello", "hello", Verdict::Fail, {}, {}},
        EvaluationCase{"patternBrokenInSerialCopy", kText, withByte(kText, 20, '?'),
                       Verdict::Mismatch, kText.left(50), withByte(kText, 20, '?').left(21)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LoopbackEvaluation, PatternMissingInOneCopyIsAFailWithoutDump)
{
    // Every line's pattern broken in the serial copy: it no longer carries it.
    QByteArray serial = kText;
    // Breaking the pattern in all eight lines, unlike one, turns the result into a Fail with no
    // dump.
    serial.replace("ABCDEFGH", "ABCDEFGX");
    const LoopbackCheck::Evaluation e = evaluate(kText, serial);
    EXPECT_EQ(e.verdict, Verdict::Fail);
    EXPECT_TRUE(e.sentBlock.isEmpty());
}

TEST(LoopbackDashLine, Has44Dashes)
{
    EXPECT_EQ(LoopbackCheck::dashLine(), QString(44, QLatin1Char('-')));
}

} // namespace
