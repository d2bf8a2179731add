/*
 * Builds the loop-back test text and judges the two copies that come back against each other;
 * nothing is kept between calls.
 */
#include "peripherals/loopback_check.h"

namespace LoopbackCheck {

namespace {
constexpr qsizetype kBodyLimit = 400;
constexpr qsizetype kTotalLineSize = 18; // "Total: nnn Bytes\r\n"
} // namespace

QByteArray testText()
{
    QByteArray text;
    // Lines are added until the body reaches 400 bytes. Each line is 6 + 2 + 2 + 38 + 2 = 50
    // bytes, so the loop stops after eight lines, at exactly 400.
    for (int line = 1; text.size() < kBodyLimit; ++line) {
        text += QByteArray("Linha:") + QByteArray::number(line).rightJustified(2, '0') + " -" +
                QByteArray(kPattern) + "\r\n";
    }
    // The total counts its own 18-byte line: 400 + 18 = 418.
    const qsizetype total = text.size() + kTotalLineSize;
    text += "Total: " + QByteArray::number(total).rightJustified(3, '0') + " Bytes\r\n";
    return text;
}

QString dashLine()
{
    return QString(kDashCount, QLatin1Char('-'));
}

Evaluation evaluate(const QByteArray &networkCopy, const QByteArray &serialCopy)
{
    Evaluation result;
    // Only copies of equal length that both contain the pattern go on to a byte comparison;
    // anything else stays Fail.
    const bool shaped = networkCopy.contains(kPattern) && serialCopy.contains(kPattern) &&
                        !serialCopy.isEmpty() && networkCopy.size() == serialCopy.size();
    if (!shaped)
        return result;
    if (networkCopy == serialCopy) {
        result.verdict = Verdict::Pass;
        return result;
    }
    result.verdict = Verdict::Mismatch;
    // The copies are compared in 50-byte blocks. The first unequal block is reported and the
    // blocks after it are not examined.
    for (qsizetype start = 0; start < networkCopy.size(); start += kBlockSize) {
        const QByteArray sent = networkCopy.mid(start, kBlockSize);
        const QByteArray received = serialCopy.mid(start, kBlockSize);
        if (sent == received)
            continue;
        qsizetype differs = 0;
        // Blocks at the same offset in copies of equal length have equal lengths, so an unequal
        // pair differs before its end and this scan stops inside both.
        while (sent.at(differs) == received.at(differs))
            ++differs;
        result.sentBlock = sent;
        result.receivedBlock = received.left(differs + 1);
        break;
    }
    return result;
}

} // namespace LoopbackCheck
