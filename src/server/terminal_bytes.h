#pragma once
// The terminal protocols' byte names for the server code, and the bounded
// append every buffer fed by a terminal uses so that a terminal that floods
// one cannot exhaust memory.

#include "platform/control_bytes.h"

#include <QByteArray>

namespace TerminalBytes {

using namespace ControlBytes;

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
