#pragma once
// The command list file "Comandos.txt": one sent command a line, written in
// decimal notation so that any bytes survive a text editor.

#include <QByteArray>
#include <QList>

namespace CommandList {

struct Entries
{
    QList<QByteArray> commands; // decoded, in file order
    bool failed = false;        // a line did not decode; it is kept as written
};

// The lines as a text editor shows them (CR LF or LF ends a line, the last
// line needs none), each decoded from decimal notation.
[[nodiscard]] Entries parse(const QByteArray &content);

// The commands in decimal notation, each line ended by CR LF.
[[nodiscard]] QByteArray write(const QList<QByteArray> &commands);

} // namespace CommandList
