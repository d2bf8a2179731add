#pragma once
// The connection list in the server's memo: a header and one fixed-column line
// per accepted terminal, closed with the disconnection time and the duration.
//
//   Endereço IP              Conectado                    Desconectado
//   127.0.0.5               02/01/26  03:04:05       ------------
//
// Columns are counted from 1, as the technicians' spreadsheets read them.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ConnectionList {

// Marks a connection that is still open.
inline const QString kOpenMarker = QStringLiteral("------------");
inline constexpr int kDateColumn = 25;  // "dd/mm/yy  hh:mm:ss" of the connection
inline constexpr int kCloseColumn = 50; // the open marker, later the closing time
inline constexpr int kBlankWidth = 70;  // a line is the address plus 70 blanks

[[nodiscard]] QString header();
// The address, then 70 blanks carrying the connection time and the open marker.
[[nodiscard]] QString openLine(const QString &ip, const QDateTime &now);
// Index of the first open line of the address, or -1.
[[nodiscard]] int findOpenLine(const QStringList &lines, const QString &ip);
// Writes the closing time from column 50 and appends the duration "hh:mm:ss"
// (hours keep counting past 24). A line whose connection time cannot be read
// becomes its trimmed text followed by "  ERRO".
[[nodiscard]] QString closeLine(const QString &line, const QDateTime &now);
// Why a terminal was dropped that sent without reading what it was sent.
[[nodiscard]] QString unsentOutputLine(const QString &ip, qint64 unsentBytes);

} // namespace ConnectionList

// Replaces the characters of line from the 1-based column onward, one for one;
// the line keeps its length (text past its end is dropped).
[[nodiscard]] QString OverwriteAt(QString line, int column, const QString &text);
