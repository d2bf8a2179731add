#pragma once
// What the printer tests print and how it is cut for the terminal: the default
// test pages, a print file split into CR LF lines, and the VT100 port writes of
// at most 999 bytes that carry each copy.

#include <QByteArray>
#include <QList>

namespace PrintText {

// The largest count a port write's three digits can carry.
inline constexpr qsizetype kMaxWrite = 999;

enum class Port
{
    Parallel,
    Serial,
};

// The page put into an empty memo: 87 bytes for the parallel port, 83 for serial.
[[nodiscard]] QByteArray defaultPage(Port port);

// The file's bytes split at every CR LF, each piece with CR LF appended; a
// non-empty last piece without CR LF is a line too.
[[nodiscard]] QList<QByteArray> fileLines(const QByteArray &content);

// The payloads of one copy's port writes: the lines gathered into a buffer
// that hands out its first 999 bytes whenever it reaches 1000, then the rest
// (an empty payload when nothing is left, as the terminal expects a closing
// write). Each payload is at most 999 bytes.
[[nodiscard]] QList<QByteArray> copyWrites(const QList<QByteArray> &lines);

// The memo's text as a protocol-mode print sends it: its lines joined by CR
// LF with no line end after the last, so "AB" prints A then B and nothing more.
[[nodiscard]] QByteArray withoutFinalLineEnd(const QByteArray &text);

// A text cut into writes of at most 999 bytes (one empty write for an empty text).
[[nodiscard]] QList<QByteArray> textWrites(const QByteArray &text);

} // namespace PrintText
