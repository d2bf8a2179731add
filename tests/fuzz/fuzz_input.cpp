// Reading a fuzzer's input as option bits, chunks and lines.

#include "fuzz_input.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

// Copies the fuzzer's bytes into the object's own array; m_pos counts those consumed.
FuzzInput::FuzzInput(const uint8_t *data, size_t size)
    : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size))
{
}

quint8 FuzzInput::byte()
{
    // Once the input is used up, each option byte reads as 0 rather than failing.
    return atEnd() ? 0 : quint8(m_bytes.at(m_pos++));
}

QByteArray FuzzInput::chunk()
{
    if (atEnd())
        return {};
    // A length is one byte, so a chunk holds 1..255 bytes, and zero takes the rest.
    const int length = byte();
    if (length == 0)
        return rest();
    // mid() clips at the end and m_pos moves by what was taken; e.g. length 10 with 4 bytes left
    // gives 4 and ends the input.
    const QByteArray piece = m_bytes.mid(m_pos, length);
    m_pos += piece.size();
    return piece;
}

QList<QByteArray> FuzzInput::chunks()
{
    QList<QByteArray> pieces;
    // Each chunk() consumes at least its length byte, so the loop ends.
    while (!atEnd())
        pieces.append(chunk());
    return pieces;
}

QByteArray FuzzInput::rest()
{
    const QByteArray tail = m_bytes.mid(m_pos);
    m_pos = m_bytes.size();
    return tail;
}

QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    // fromRawData shares the fuzzer's buffer, so the array must not outlive this call.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

void EnsureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // Static, because QCoreApplication needs argc and argv to outlive it.
    static int argc = 1;
    static char name[] = "varnelo-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void FuzzCheck(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
