#pragma once
// Printer status replies a terminal sends about its printer: frames of five
// bytes STX ESC code b4 b5, code 0x01 acknowledging one printed character.

#include <QByteArray>

namespace PrinterReplies {

inline constexpr qsizetype kFrameSize = 5;
inline constexpr char kAcknowledge = '\x01';

// Whether a chunk is taken as printer replies: it starts with STX ESC and has
// at least the code and one status byte.
[[nodiscard]] bool startsChunk(const QByteArray &data);

struct Count
{
    int acknowledgements = 0; // frames with code 0x01
    int others = 0;           // frames with any other code
};

// Counts the frames at the start of a chunk, one after the other. The last
// frame may lack its fifth byte and still counts; one cut shorter than four
// bytes does not, and nothing is read past the chunk's end. Anything after the
// frames is left alone.
[[nodiscard]] Count count(const QByteArray &data);

} // namespace PrinterReplies
