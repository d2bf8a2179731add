#pragma once
// The serial loop-back test's pure parts: the known text the terminal writes
// out of its serial port, and the verdict on the two copies that come back
// (what the PC's COM port received and what the terminal forwarded over TCP),
// with the first differing 50-byte block for the technician.

#include <QByteArray>
#include <QString>

namespace LoopbackCheck {

// The text both copies must contain for the test to pass.
inline constexpr char kPattern[] = "ABCDEFGH-abcdefgh-12345678901234567890";
inline constexpr qsizetype kBlockSize = 50;
inline constexpr qsizetype kDashCount = 44;

// Eight numbered 50-byte lines and the "Total: 418 Bytes" line: 418 bytes.
[[nodiscard]] QByteArray testText();
// The line of 44 dashes that closes a verdict.
[[nodiscard]] QString dashLine();

enum class Verdict
{
    Pass,     // equal copies carrying the pattern
    Mismatch, // same length, both carry the pattern, but the bytes differ
    Fail,     // anything else: nothing received, lengths differ, pattern missing
};

struct Evaluation
{
    Verdict verdict = Verdict::Fail;
    // Mismatch only: the network copy's first differing block, and the serial
    // copy's block up to and including its first differing byte.
    QByteArray sentBlock;
    QByteArray receivedBlock;
};

[[nodiscard]] Evaluation evaluate(const QByteArray &networkCopy, const QByteArray &serialCopy);

} // namespace LoopbackCheck
