#pragma once
// Log.csv, the spreadsheet copy of the connection list in the memo: every
// memo line after the header becomes a line of fields split where the memo
// line has two or more blanks, each field followed by ";".

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace LogCsv {

inline const QString kFileName = QStringLiteral("Log.csv");

[[nodiscard]] QString header();
// "127.0.0.5  02/01/26  03:04:05  ------------" -> "127.0.0.5;02/01/26;03:04:05;------------;"
[[nodiscard]] QString line(const QString &memoLine);
// The whole file for the memo's lines (its first line is the memo's own
// header and is left out): cp1252 with CR LF.
[[nodiscard]] QByteArray document(const QStringList &memoLines);

} // namespace LogCsv

// The export of the error list: one entry per line, in a new file named after
// the moment of the export.
namespace ErrorListExport {

// "ddmmyy_hhmm_Log_Erro.txt"
[[nodiscard]] QString fileName(const QDateTime &now);
[[nodiscard]] QByteArray document(const QStringList &entries);

} // namespace ErrorListExport
