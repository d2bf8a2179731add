#pragma once
// Byte values of the terminal protocols, and the bounded append every buffer
// fed by a terminal uses so that a terminal that floods one cannot exhaust
// memory.

#include <QByteArray>

namespace TerminalBytes {

inline constexpr char kStx = '\x02';
inline constexpr char kEtx = '\x03';
inline constexpr char kBs = '\x08';
inline constexpr char kLf = '\x0a';
inline constexpr char kCr = '\x0d';
inline constexpr char kEsc = '\x1b';
inline constexpr char kDel = '\x7f';

// No buffer a terminal fills ever needs more; fingerprint images are far smaller.
inline constexpr qsizetype kBufferLimit = 1024 * 1024;

// Appends as much of data as fits under limit; the rest is dropped. True when
// everything fitted.
inline bool appendBounded(QByteArray &buffer, const QByteArray &data,
                          qsizetype limit = kBufferLimit)
{
    const qsizetype room = limit - buffer.size();
    if (room <= 0)
        return data.isEmpty();
    if (data.size() <= room) {
        buffer += data;
        return true;
    }
    buffer += data.left(room);
    return false;
}

inline bool appendBounded(QByteArray &buffer, char byte, qsizetype limit = kBufferLimit)
{
    return appendBounded(buffer, QByteArray(1, byte), limit);
}

} // namespace TerminalBytes
