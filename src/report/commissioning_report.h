#pragma once
// The commissioning report: what the technician hands over to prove what was
// done at a site. A CSV with one row per terminal, for spreadsheets, and an A4
// PDF with the same table and, under a heading per terminal, its tests and
// configuration writes.

#include "report/session_journal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class CommissioningReport
{
public:
    static const QString kTitle; // "Relatório de Comissionamento"

    struct Header
    {
        QDateTime generatedAt;
        QString pcName;
        QStringList pcAddresses; // empty entries are left out
    };

    CommissioningReport(const SessionJournal &journal, Header header);

    // The CSV file: a header row, then one row per terminal; fields separated
    // by ";" like the program's other exports, cp1252 with CR LF.
    [[nodiscard]] QByteArray csv() const;
    // The report as HTML, the text the PDF is laid out from.
    [[nodiscard]] QString html() const;

    // Writes the file completely or not at all (an existing file is left as it
    // was on failure). Empty on success, otherwise the reason.
    [[nodiscard]] QString writeCsv(const QString &path) const;
    [[nodiscard]] QString writePdf(const QString &path) const;

    // "dd/MM/yyyy HH:mm:ss"; an empty text for no moment.
    [[nodiscard]] static QString moment(const QDateTime &at);

private:
    const SessionJournal &m_journal;
    Header m_header;
};

// "X" from "X", "X.pdf" or "X.csv" (any case): the two report files are then
// X.pdf and X.csv.
[[nodiscard]] QString ReportBasePath(const QString &chosen);
