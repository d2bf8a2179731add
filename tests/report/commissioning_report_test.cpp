// The commissioning report: the CSV byte for byte, the PDF read back with the
// poppler tools (its text, and its first page drawn), and the failures a
// technician can meet when saving it.

#include "report/commissioning_report.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kind = SessionJournal::Test;
using Outcome = SessionJournal::Outcome;
using WriteCheck = SessionJournal::WriteCheck;

// Builds a local time of 09:minute:second on the one day used throughout the expected CSV and PDF
// text.
QDateTime at(int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, 4), QTime(9, minute, second));
}

// Two terminals: one in the maker's range that was polled, tested and
// configured; one with a blank MAC whose batch write did not match.
SessionJournal siteJournal()
{
    // Terminal a gets answered echoes of 3, 12 and 6 ms plus one miss, so the CSV shows min 3,
    // mean 7 and max 12 with 1 lost. Its serial loopback first failed and then passed, and the CSV
    // shows OK.
    SessionJournal j;
    const QString a = QStringLiteral("127.0.0.5");
    const QString b = QStringLiteral("127.0.1.5");
    j.connected(a, at(1));
    j.macSeen(a, "02A0C1D2E123", true);
    j.echoAnswered(a, 3, at(1, 10));
    j.echoAnswered(a, 12, at(1, 20));
    j.echoAnswered(a, 6, at(1, 30));
    j.echoMissed(a, at(1, 40));
    j.dropped(a, at(1, 50));
    j.testRun(a, Kind::Display, Outcome::Sent, "Texto no display", at(2));
    j.testRun(a, Kind::SerialLoopback, Outcome::Failed, "COM1, escrita 0 bytes", at(2, 30));
    j.testRun(a, Kind::SerialLoopback, Outcome::Passed, "COM1, escrita 64 bytes", at(3));
    j.testRun(a, Kind::Printer, Outcome::Failed, "Impressão paralela", at(4));
    // This 09:05 write is a's latest event, and it is what the CSV shows as its last activity.
    j.configWritten(a, WriteCheck::Verified, {}, "TCP Config", at(5));
    j.connected(b, at(3));
    j.macSeen(b, "06C8F0000000", false);
    j.testRun(b, Kind::Biometric, Outcome::Sent, "Habilita", at(4));
    // The mismatched field names appear in the CSV after "Não confere: ", joined by ", ".
    j.configWritten(b, WriteCheck::Mismatch, {"cbBaud1", "VIpLocal"}, "Lote", at(6));
    return j;
}

CommissioningReport::Header siteHeader()
{
    // The third member holds one address among null and empty strings; the PDF check expects only
    // the address.
    return {QDateTime(QDate(2026, 3, 4), QTime(10, 0)),
            QStringLiteral("bancada-01"),
            {QStringLiteral("10.1.2.3"), QString(), QStringLiteral(""), QString()}};
}

TEST(CommissioningReportTest, CsvHasAHeaderAndOneRowPerTerminal)
{
    const SessionJournal journal = siteJournal();
    // Cells are separated by ";" and rows end in CR LF; the bytes are Latin-1. A test that never
    // ran leaves its cell empty.
    const QByteArray expected =
        QStringLiteral(
            "Endereço IP;MAC;Faixa do fabricante;Primeira conexão;Última atividade;Conexões;Quedas;"
            "Eco mín (ms);Eco médio (ms);Eco máx (ms);Ecos perdidos;Display;Acionamento;Serial;"
            "Impressora;Balança;Biométrico;Gravação\r\n"
            "127.0.0.5;02A0C1D2E123;Sim;04/03/2026 09:01:00;04/03/2026 09:05:00;1;1;3;7;12;1;"
            "Enviado;;OK;Falha;;;OK\r\n"
            "127.0.1.5;06C8F0000000;Não;04/03/2026 09:03:00;04/03/2026 09:06:00;1;0;;;;0;"
            ";;;;;Enviado;Não confere: cbBaud1, VIpLocal\r\n")
            .toLatin1();
    EXPECT_EQ(CommissioningReport(journal, siteHeader()).csv(), expected);

    // A text holding the separator or a quote is quoted; an empty journal is
    // the header alone.
    SessionJournal odd;
    odd.connected("127.0.0.9", at(1));
    odd.configWritten("127.0.0.9", WriteCheck::Mismatch, {"a;b", "c\"d"}, "Lote", at(1));
    const QByteArray csv = CommissioningReport(odd, siteHeader()).csv();
    // The cell holding ";" is wrapped in quotes, and its inner quote is doubled.
    EXPECT_TRUE(csv.endsWith(QStringLiteral(";\"Não confere: a;b, c\"\"d\"\r\n").toLatin1()))
        << csv.constData();
    const QByteArray empty = CommissioningReport(SessionJournal(), siteHeader()).csv();
    // An empty journal yields exactly one CRLF-terminated line, the same header that starts the
    // full CSV.
    EXPECT_EQ(empty.count("\r\n"), 1);
    EXPECT_TRUE(expected.startsWith(empty));
}

struct BaseCase
{
    QString chosen;
    QString base;
};

TEST(CommissioningReportTest, BothFilesAreNamedAfterTheChosenOne)
{
    // A .pdf or .csv extension, in any letter case, is stripped to give the base both files share.
    // Other extensions stay, and a name that is only ".pdf" is kept whole.
    for (const BaseCase &c : {BaseCase{"/r/Obra", "/r/Obra"}, BaseCase{"/r/Obra.pdf", "/r/Obra"},
                              BaseCase{"/r/Obra.CSV", "/r/Obra"},
                              BaseCase{"/r/Obra.txt", "/r/Obra.txt"}, BaseCase{".pdf", ".pdf"}})
        EXPECT_EQ(ReportBasePath(c.chosen), c.base) << c.chosen.toStdString();
}

// Runs a poppler tool; its standard output, or nothing when it failed.
std::optional<QByteArray> runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A timeout, a crash or a nonzero exit all count as failure; the 60 s limit bounds a stuck
    // tool.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

TEST(CommissioningReportTest, PdfIsAnA4PageWithTheTerminalsTheirTestsAndWrites)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftotext.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("Obra.pdf");
    const SessionJournal journal = siteJournal();
    // writePdf returns an empty string on success, and an error text otherwise.
    ASSERT_EQ(CommissioningReport(journal, siteHeader()).writePdf(pdf), QString());

    const std::optional<QByteArray> text = runTool(pdftotext, {"-enc", "UTF-8", pdf, "-"});
    ASSERT_TRUE(text.has_value());
    // Compatibility form: the PDF's "fi" ligature reads back as the two letters.
    const QString words =
        QString::fromUtf8(*text).normalized(QString::NormalizationForm_KC).simplified();
    for (const char *expected :
         {"Relatório de Comissionamento", "04/03/2026 10:00:00", "bancada-01", "10.1.2.3",
          "Terminal 127.0.0.5", "MAC: 02A0C1D2E123 (faixa do fabricante)", "Terminal 127.0.1.5",
          "MAC: 06C8F0000000 (fora da faixa do fabricante)", "Texto no display",
          "COM1, escrita 64 bytes", "Impressão paralela", "Não confere", "cbBaud1, VIpLocal",
          "Lote", "TCP Config", "Biométrico", "Habilita"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected;

    // The first page drawn: portrait A4, with ink on it.
    const QString prefix = dir.filePath("page");
    // -r 40 renders at low resolution, and -f 1 -l 1 limits output to the first page; the prefix
    // receives a page number in the file name.
    ASSERT_TRUE(runTool(pdftoppm, {"-png", "-r", "40", "-f", "1", "-l", "1", pdf, prefix}));
    QImage page;
    // The page number in the file name may be zero-padded, so both forms are tried.
    for (const char *name : {"page-1.png", "page-01.png"}) {
        if (page.load(dir.filePath(name)))
            break;
    }
    ASSERT_FALSE(page.isNull());
    // Height over width must be within 0.02 of 297/210, about 1.414, the ratio of a portrait A4
    // page.
    EXPECT_NEAR(double(page.height()) / page.width(), 297.0 / 210.0, 0.02);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    }
    // More than 100 pixels darker than mid-gray count as ink.
    EXPECT_GT(dark, 100) << "the page is blank";
}

TEST(CommissioningReportTest, UnwritableFolderIsAnErrorAndLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that cannot exist, even for root: its parent is a file.
    QFile blocker(dir.filePath("arquivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const SessionJournal journal = siteJournal();
    const CommissioningReport report(journal, siteHeader());
    for (const QString &path :
         {dir.filePath("arquivo/Obra.pdf"), dir.filePath("arquivo/Obra.csv")}) {
        // Each writer reports failure as text and must leave no file at the path.
        const QString error = path.endsWith(".pdf") ? report.writePdf(path) : report.writeCsv(path);
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
        EXPECT_FALSE(QFile::exists(path));
    }
}

} // namespace
