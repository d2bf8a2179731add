/*
 * Turns lines of text into cp1252, CR LF files: the memo becomes Log.csv, and the error entries
 * become the error-list export.
 */
#include "server/log_csv.h"

#include "platform/cp1252.h"
#include "platform/delphi_format.h"

namespace {

const QString kFieldBreak = QStringLiteral("  ");

QByteArray crlfLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1252::fromUnicode(line) + "\r\n";
    return bytes;
}

} // namespace

namespace LogCsv {

QString header()
{
    return QStringLiteral("Endereço IP;Data Conexao;Hora Conexão;Data Desconexão;Hora Desconexão");
}

QString line(const QString &memoLine)
{
    // The text is split at each run of two or more blanks, and each field is trimmed and followed
    // by ';'. Single blanks stay inside a field. An empty memo line gives ";", and a line starting
    // with two blanks gives an empty first field.
    QString rest = memoLine + QString(4, QLatin1Char(' '));
    QString out;
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf(kFieldBreak);
        if (end < 0)
            end = rest.size();
        out += rest.left(end).trimmed() + QLatin1Char(';');
        qsizetype next = end;
        while (next < rest.size() && rest.at(next) == QLatin1Char(' '))
            ++next;
        rest = rest.mid(next);
    }
    return out;
}

QByteArray document(const QStringList &memoLines)
{
    QStringList lines{header()};
    // The loop starts at 1 to skip the memo's own header, which the CSV header replaces. An empty
    // memo still gives the header line.
    for (qsizetype i = 1; i < memoLines.size(); ++i)
        lines.append(line(memoLines.at(i)));
    return crlfLines(lines);
}

} // namespace LogCsv

namespace ErrorListExport {

QString fileName(const QDateTime &now)
{
    return FormatDateTime(QStringLiteral("ddmmyy_hhmm"), now) + QStringLiteral("_Log_Erro.txt");
}

QByteArray document(const QStringList &entries)
{
    // Entries are written as they are, with no header.
    return crlfLines(entries);
}

} // namespace ErrorListExport
