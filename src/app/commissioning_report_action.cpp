/*
 * Saves the commissioning report. It suggests a file name from the header's generation time and
 * asks the user for a path through Prompts. It then writes the PDF and the CSV under one shared
 * base name and tells the user the outcome in a message box.
 */
#include "app/commissioning_report_action.h"

#include "platform/prompts.h"

#include <QDir>

namespace {

const QString kFilter = QStringLiteral("Relatório PDF (*.pdf)|*.pdf");

} // namespace

bool SaveCommissioningReport(const SessionJournal &journal,
                             const CommissioningReport::Header &header, Prompts &prompts,
                             const QString &startFolder)
{
    // The name is day, month, two-digit year, hour and minute, so two reports made a minute apart
    // get different names.
    const QString suggested =
        QDir(startFolder)
            .filePath(QStringLiteral("Relatorio_%1.pdf")
                          .arg(header.generatedAt.toString(QStringLiteral("ddMMyy_HHmm"))));
    const std::optional<QString> chosen =
        prompts.saveFile(kFilter, suggested, QStringLiteral("Relatório"));
    // A cancelled dialog or a blank name ends here, with no message and no file.
    if (!chosen || chosen->trimmed().isEmpty())
        return false;

    // Both files share the base name ReportBasePath gives, with .pdf and .csv added to it.
    const QString base = ReportBasePath(*chosen);
    const QString pdf = base + QStringLiteral(".pdf");
    const QString csv = base + QStringLiteral(".csv");
    const CommissioningReport report(journal, header);
    // failedPath follows the step being tried, so the message names the file that failed. The CSV
    // is written only once the PDF succeeded.
    QString failedPath = pdf;
    QString error = report.writePdf(pdf);
    if (error.isEmpty()) {
        failedPath = csv;
        error = report.writeCsv(csv);
    }
    if (!error.isEmpty()) {
        prompts.message(QStringLiteral("Não foi possível gravar o relatório em:\r%1\r%2")
                            .arg(QDir::toNativeSeparators(failedPath), error),
                        QStringLiteral("Erro"), Prompts::Icon::Error);
        return false;
    }
    prompts.message(QStringLiteral("Relatório gravado:\r%1\r%2")
                        .arg(QDir::toNativeSeparators(pdf), QDir::toNativeSeparators(csv)),
                    QStringLiteral("Relatório"), Prompts::Icon::Information);
    return true;
}
