#pragma once
// Reading a fuzzer's input as what a terminal or a file would deliver: option
// bits first, then chunks as one connection's reads, or lines of a file.

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size);

    // The next byte, 0 once the input is used up.
    [[nodiscard]] quint8 byte();
    // The next chunk: a length byte (0 for "the rest") and that many bytes.
    // Empty once the input is used up.
    [[nodiscard]] QByteArray chunk();
    [[nodiscard]] QList<QByteArray> chunks();
    [[nodiscard]] QByteArray rest();
    [[nodiscard]] bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

// The whole input as one byte array (no copy).
[[nodiscard]] QByteArray FuzzBytes(const uint8_t *data, size_t size);

// A property every input must keep; a broken one ends the run like a crash,
// so the fuzzer keeps the input.
void FuzzCheck(bool holds, const char *what);

// Qt's application object, made once for targets whose code needs one.
void EnsureCoreApplication();
