#pragma once
// How a received fingerprint template is shown and stored: the minutiae table
// of a finger minutiae record ("FMR"), the hex dump, the status text and the
// file name it is saved under.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace FmrTemplate {

inline const QString kInvalidFormat = QStringLiteral("Formato inválido");

// The heading line and one line per minutia. Only minutiae that lie wholly
// inside the record are listed, whatever its count byte promises.
[[nodiscard]] QString minutiaeTable(const QByteArray &record);

// Each byte as two upper-case hex digits in four characters, ten to a line.
[[nodiscard]] QString hexDump(const QByteArray &bytes);

// "TP:hh:mm:ss:zzz - N bytes" for the status bar.
[[nodiscard]] QString statusText(const QDateTime &time, qsizetype length);

// <ip with '_' for '.'>_ddmm_hhmmsszzz.dat, without folder.
[[nodiscard]] QString fileName(const QString &address, const QDateTime &time);

} // namespace FmrTemplate
