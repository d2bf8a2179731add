#pragma once
// The memo lines that show what a terminal sent: one line per chunk (control
// keys by their code), one line per byte in hex/dec mode, and the byte-by-byte
// picture of a printer status reply.

#include <QByteArray>
#include <QString>
#include <QStringList>

// "IP a: chr(13)" for a chunk starting with BS, LF, CR, ESC or DEL, else
// "IP a: " followed by the chunk.
[[nodiscard]] QString ReceivedLine(const QString &address, const QByteArray &data);
// One line per byte: "IP a: [A] 41h - 65d".
[[nodiscard]] QStringList HexDecLines(const QString &address, const QByteArray &data);
// Letters A to Z as themselves, every other byte as "[decimal]".
[[nodiscard]] QString PrinterReplyLine(const QByteArray &data);
// The line with the number that follows tag replaced by count ("... TCP-IP: 12").
[[nodiscard]] QString WithReceivedCount(const QString &line, const QString &tag, qsizetype count);
