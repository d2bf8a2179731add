/*
 * Builds the commissioning report from a SessionJournal in two forms. The CSV has one
 * semicolon-separated line per terminal, with the last outcome of each test in kTests and the last
 * configuration write. The HTML has a header, a summary table and a section per terminal listing
 * every test and write; writePdf lays it out on portrait A4. writeCsv and writePdf write through
 * QSaveFile, so the target is replaced only on commit. Each returns an empty string on success or
 * the file's error text. ReportBasePath strips a .pdf or .csv suffix from a chosen name.
 */
#include "report/commissioning_report.h"

#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <array>
#include <optional>

const QString CommissioningReport::kTitle = QStringLiteral("Relatório de Comissionamento");

namespace {

// Resolution in dots per inch, margins in millimetres and the default font size of the PDF's text.
constexpr int kPdfResolution = 300;
constexpr qreal kPdfMarginMm = 15;
constexpr int kPdfPointSize = 7;

// The order here is the order of the CSV's test columns, after the echo and loss columns.
constexpr std::array kTests{
    SessionJournal::Test::Display,        SessionJournal::Test::Outputs,
    SessionJournal::Test::SerialLoopback, SessionJournal::Test::Printer,
    SessionJournal::Test::Scale,          SessionJournal::Test::Biometric,
};

QString number(qint64 value)
{
    return QString::number(value);
}

QString makerRange(const SessionJournal::Terminal &t)
{
    // Blank when no MAC is known, so an unknown MAC is not reported as outside the range.
    if (t.mac.isEmpty())
        return {};
    return t.macInMakerRange ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString echoCell(const SessionJournal::Terminal &t, int value)
{
    // With no answered echo, minimum, average and maximum stay blank instead of showing 0. Missed
    // echoes keep their own column.
    return t.echoes.answered == 0 ? QString() : number(value);
}

// The last run of a test on the terminal, if it was run.
std::optional<SessionJournal::TestEntry> lastRun(const SessionJournal::Terminal &t,
                                                 SessionJournal::Test test)
{
    // Scanned from the end, so the latest entry of that test wins. A failed Display run followed
    // by a passing one reports the pass.
    for (qsizetype i = t.tests.size() - 1; i >= 0; --i) {
        if (t.tests.at(i).test == test)
            return t.tests.at(i);
    }
    return std::nullopt;
}

QString writeText(const SessionJournal::WriteEntry &w)
{
    // The check's text, then the differing field names when there are any, for example "<check>:
    // ip, mask".
    QString text = SessionJournal::writeCheckText(w.check);
    if (!w.fields.isEmpty())
        text += QStringLiteral(": ") + w.fields.join(QStringLiteral(", "));
    return text;
}

QString lastWrite(const SessionJournal::Terminal &t)
{
    return t.writes.isEmpty() ? QString() : writeText(t.writes.last());
}

// A field as the CSV carries it: quoted only when it holds the separator, a
// quote or a line break.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvLine(const QStringList &fields)
{
    QStringList out;
    for (const QString &field : fields)
        out.append(csvField(field));
    // Lines end in CRLF, including the last one.
    return out.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}

QString esc(const QString &text)
{
    return text.toHtmlEscaped();
}

// A table row; the first noWrap cells keep their text on one line (addresses
// and MACs are read digit by digit and must not break). A heading row may give
// each column its share of the width, in percent.
QString row(const QStringList &cells, bool heading = false, int noWrap = 0,
            const QList<int> &widths = {})
{
    const QString tag = heading ? QStringLiteral("th") : QStringLiteral("td");
    QString html = QStringLiteral("<tr>");
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QString attributes;
        // In the terminals' table noWrap is 2, which covers the address and MAC columns.
        if (i < noWrap)
            attributes += QStringLiteral(" style=\"white-space: nowrap\"");
        // Columns beyond the widths list get no width attribute and share what is left.
        if (i < widths.size())
            attributes += QStringLiteral(" width=\"%1%\"").arg(widths.at(i));
        // Cell text is escaped here, so callers pass raw text. The tag and attributes are built in
        // this function and go in unescaped.
        html += QStringLiteral("<%1%2>%3</%1>").arg(tag, attributes, esc(cells.at(i)));
    }
    return html + QStringLiteral("</tr>\n");
}

// The moment in the terminals' table, where room is short.
QString shortMoment(const QDateTime &at)
{
    // Two-digit year and no seconds, unlike moment(), to keep the summary columns narrow.
    return at.isValid() ? at.toString(QStringLiteral("dd/MM/yy HH:mm")) : QString();
}

QString tableStart()
{
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                          "width=\"100%\">\n");
}

QString leftOutNote(int count)
{
    // A count of 0 adds nothing, so sections show a note only when entries were dropped.
    return count == 0 ? QString()
                      : QStringLiteral("<p>(%1 registros a mais não guardados)</p>\n").arg(count);
}

} // namespace

CommissioningReport::CommissioningReport(const SessionJournal &journal, Header header)
    : m_journal(journal), m_header(std::move(header))
{
}

// An invalid moment, such as a terminal not yet seen, gives an empty cell instead of a placeholder
// text.
QString CommissioningReport::moment(const QDateTime &at)
{
    return at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

QByteArray CommissioningReport::csv() const
{
    QStringList heading{QStringLiteral("Endereço IP"),
                        QStringLiteral("MAC"),
                        QStringLiteral("Faixa do fabricante"),
                        QStringLiteral("Primeira conexão"),
                        QStringLiteral("Última atividade"),
                        QStringLiteral("Conexões"),
                        QStringLiteral("Quedas"),
                        QStringLiteral("Eco mín (ms)"),
                        QStringLiteral("Eco médio (ms)"),
                        QStringLiteral("Eco máx (ms)"),
                        QStringLiteral("Ecos perdidos")};
    // Test headings come from the same kTests loop as the rows, so the columns stay aligned.
    for (SessionJournal::Test test : kTests)
        heading.append(SessionJournal::testName(test));
    heading.append(QStringLiteral("Gravação"));

    QString text = csvLine(heading);
    for (const SessionJournal::Terminal &t : m_journal.terminals()) {
        QStringList fields{t.address,
                           t.mac,
                           makerRange(t),
                           moment(t.firstSeen),
                           moment(t.lastSeen),
                           number(t.connections),
                           number(t.drops),
                           echoCell(t, t.echoes.minMs),
                           echoCell(t, t.echoes.averageMs()),
                           echoCell(t, t.echoes.maxMs),
                           number(t.echoes.missed)};
        for (SessionJournal::Test test : kTests) {
            const auto run = lastRun(t, test);
            // A test never run on the terminal leaves its cell empty.
            fields.append(run ? SessionJournal::outcomeText(run->outcome) : QString());
        }
        fields.append(lastWrite(t));
        text += csvLine(fields);
    }
    // The program's files are Windows-1252. Every text above (Portuguese
    // captions, addresses, MACs, field names) lies where it agrees with
    // Latin-1; anything else would become '?'.
    return text.toLatin1();
}

QString CommissioningReport::html() const
{
    QString html = QStringLiteral("<html><body>\n<h1>%1</h1>\n").arg(esc(kTitle));
    QStringList addresses;
    // Blank entries are skipped and the rest trimmed; when none remain, the parenthesised list is
    // left out.
    for (const QString &address : m_header.pcAddresses) {
        if (!address.trimmed().isEmpty())
            addresses.append(address.trimmed());
    }
    html += QStringLiteral("<p>Data/Hora: %1<br/>PC: %2")
                .arg(esc(moment(m_header.generatedAt)), esc(m_header.pcName));
    if (!addresses.isEmpty())
        html += QStringLiteral(" (%1)").arg(esc(addresses.join(QStringLiteral(", "))));
    html += QStringLiteral("<br/>Terminais: %1</p>\n").arg(m_journal.terminals().size());
    // The count above covers only the terminals kept; this line reports the ones the journal
    // dropped.
    if (m_journal.terminalsLeftOut() > 0) {
        html += QStringLiteral("<p>(%1 terminais a mais não guardados)</p>\n")
                    .arg(m_journal.terminalsLeftOut());
    }

    html += tableStart();
    // The widths add up to 100 percent: 12+12+8+10+10+7+6+10+7+18.
    html += row({QStringLiteral("Endereço IP"), QStringLiteral("MAC"), QStringLiteral("Fabricante"),
                 QStringLiteral("Primeira conexão"), QStringLiteral("Última atividade"),
                 QStringLiteral("Conexões"), QStringLiteral("Quedas"),
                 QStringLiteral("Eco (ms) mín/méd/máx"), QStringLiteral("Ecos perdidos"),
                 QStringLiteral("Gravação")},
                true, 0, {12, 12, 8, 10, 10, 7, 6, 10, 7, 18});
    for (const SessionJournal::Terminal &t : m_journal.terminals()) {
        // Min, average and max share one cell, for example "12 / 18 / 40", and stay blank with no
        // answered echo.
        const QString echoes = t.echoes.answered == 0 ? QString()
                                                      : QStringLiteral("%1 / %2 / %3")
                                                            .arg(t.echoes.minMs)
                                                            .arg(t.echoes.averageMs())
                                                            .arg(t.echoes.maxMs);
        html += row({t.address, t.mac, makerRange(t), shortMoment(t.firstSeen),
                     shortMoment(t.lastSeen), number(t.connections), number(t.drops), echoes,
                     number(t.echoes.missed), lastWrite(t)},
                    false, 2);
    }
    html += QStringLiteral("</table>\n");

    for (const SessionJournal::Terminal &t : m_journal.terminals()) {
        html += QStringLiteral("<h2>Terminal %1</h2>\n").arg(esc(t.address));
        html +=
            QStringLiteral("<p>MAC: %1").arg(esc(t.mac.isEmpty() ? QStringLiteral("-") : t.mac));
        if (!t.mac.isEmpty()) {
            html += t.macInMakerRange ? QStringLiteral(" (faixa do fabricante)")
                                      : QStringLiteral(" (fora da faixa do fabricante)");
        }
        html += QStringLiteral("<br/>Dados recebidos: %1 bytes</p>\n").arg(t.bytesReceived);

        html += QStringLiteral("<h3>Testes</h3>\n");
        if (t.tests.isEmpty()) {
            html += QStringLiteral("<p>Nenhum teste realizado.</p>\n");
        } else {
            html += tableStart();
            html += row({QStringLiteral("Data/Hora"), QStringLiteral("Teste"),
                         QStringLiteral("Resultado"), QStringLiteral("Vezes"),
                         QStringLiteral("Detalhe")},
                        true);
            for (const SessionJournal::TestEntry &e : t.tests) {
                // A repeated entry shows its first and last moments, for example "01/02/2024
                // 10:00:00 a 01/02/2024 10:05:00", next to its count.
                const QString when =
                    e.count > 1 ? QStringLiteral("%1 a %2").arg(moment(e.at), moment(e.lastAt))
                                : moment(e.at);
                html += row({when, SessionJournal::testName(e.test),
                             SessionJournal::outcomeText(e.outcome), number(e.count), e.detail});
            }
            html += QStringLiteral("</table>\n");
        }
        // Placed after the table or the "none" line, so the note shows even when every test entry
        // was dropped.
        html += leftOutNote(t.testsLeftOut);

        html += QStringLiteral("<h3>Gravações de configuração</h3>\n");
        if (t.writes.isEmpty()) {
            html += QStringLiteral("<p>Nenhuma gravação.</p>\n");
        } else {
            html += tableStart();
            html += row({QStringLiteral("Data/Hora"), QStringLiteral("Origem"),
                         QStringLiteral("Verificação"), QStringLiteral("Campos diferentes")},
                        true);
            for (const SessionJournal::WriteEntry &w : t.writes) {
                html += row({moment(w.at), w.origin, SessionJournal::writeCheckText(w.check),
                             w.fields.join(QStringLiteral(", "))});
            }
            html += QStringLiteral("</table>\n");
        }
        html += leftOutNote(t.writesLeftOut);
    }
    return html + QStringLiteral("</body></html>\n");
}

QString CommissioningReport::writeCsv(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = csv();
    // A short write is treated as failure; returning before commit leaves the target file as it
    // was.
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

QString CommissioningReport::writePdf(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // The writer lives in this block, so it is destroyed, and done with the file, before the
        // file's error is checked and the file committed.
        QPdfWriter writer(&file);
        writer.setTitle(kTitle);
        writer.setCreator(QStringLiteral("Varnelo"));
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                        QPageLayout::Millimeter));
        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPointSize(kPdfPointSize);
        document.setDefaultFont(font);
        // The same html() as the HTML report, so the PDF carries the same content.
        document.setHtml(html());
        document.print(&writer);
    }
    // print() returns no status, so write failures are seen only through the file's error.
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

QString ReportBasePath(const QString &chosen)
{
    // Either suffix, in any letter case, is removed once: "report.PDF" gives "report". A name that
    // is only ".csv" is returned as it is, because something must come before the suffix.
    for (const QLatin1String suffix : {QLatin1String(".pdf"), QLatin1String(".csv")}) {
        if (chosen.endsWith(suffix, Qt::CaseInsensitive) && chosen.size() > suffix.size())
            return chosen.left(chosen.size() - suffix.size());
    }
    return chosen;
}
