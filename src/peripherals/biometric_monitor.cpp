/*
 * Keeps the monitoring grid, one row per terminal address, in step with what the terminals send
 * and with the outputs the user drives. receive finds or adds the row, decodes the chunk and
 * writes only the cells the decoder set. The output bits live in the session's per-row table,
 * indexed like the grid. toggleOutput changes a bit, sends the new state and rolls the change back
 * when sending fails. While the checkbox is ticked, Timer1 alternates between S1 and S2.
 */
#include "peripherals/biometric_monitor.h"

#include "peripherals/biometric_decoder.h"
#include "peripherals/biometric_view.h"
#include "peripherals/commands.h"
#include "peripherals/fmr_template.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/desktop.h"
#include "server/session_state.h"
#include "server/terminal_server.h"

#include <QDir>
#include <QFile>
#include <QTimer>

const QStringList BiometricMonitor::kHeadings = {
    QStringLiteral("IP"), QStringLiteral("BIO"), QStringLiteral("CP-01"),   QStringLiteral("CP-02"),
    QStringLiteral("E1"), QStringLiteral("E2"),  QStringLiteral("E3"),      QStringLiteral("E4"),
    QStringLiteral("S1"), QStringLiteral("S2"),  QStringLiteral("Template")};
const QList<int> BiometricMonitor::kColumnWidths = {130, 29, 92, 100, 20, 20, 20, 20, 20, 20, 226};
const QString BiometricMonitor::kTemplateFolder = QStringLiteral("Template/");

namespace {

// A set bit shows as level 0 in the grid, so both bits set match two level-0 output cells.
constexpr quint8 kAllOff = 0xFF;
constexpr int kEsc = 27;
constexpr int kMinRows = 1;

QString text(const QByteArray &bytes)
{
    return Cp1252::toUnicode(bytes);
}

} // namespace

BiometricMonitor::BiometricMonitor(Parts parts)
    : m_server(parts.server), m_session(parts.session), m_view(parts.view), m_clock(parts.clock),
      m_desktop(parts.desktop), m_programFolder(std::move(parts.programFolder)),
      m_timer1(parts.Timer1), m_closed(std::move(parts.closed))
{
    // reset supplies the columns, headings and first blank row; assignRow depends on that row
    // existing.
    reset();
}

QString BiometricMonitor::cell(int row, int column) const
{
    const QStandardItem *item = m_grid.item(row, column);
    return item ? item->text() : QString();
}

void BiometricMonitor::setCell(int row, int column, const QString &value)
{
    if (QStandardItem *item = m_grid.item(row, column))
        item->setText(value);
    else
        m_grid.setItem(row, column, new QStandardItem(value));
}

int BiometricMonitor::rowOf(const QString &address) const
{
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        if (cell(row, Ip) == address)
            return row;
    }
    return -1;
}

quint8 &BiometricMonitor::stateOf(int row)
{
    // The table grows with the grid, a new entry meaning both outputs off.
    if (m_session.biometricRowStates.size() <= row)
        m_session.biometricRowStates.resize(row + 1, kAllOff);
    return m_session.biometricRowStates[row];
}

quint8 BiometricMonitor::outputState(int row) const
{
    // A read-only lookup: rows the table has not reached yet report all off without growing it.
    return row >= 0 && row < m_session.biometricRowStates.size() ? m_session.biometricRowStates[row]
                                                                 : kAllOff;
}

QString BiometricMonitor::templateFolder() const
{
    return m_programFolder + kTemplateFolder;
}

void BiometricMonitor::reset()
{
    m_view.setTemplateText({});
    m_grid.clear();
    m_grid.setColumnCount(ColumnCount);
    m_grid.setRowCount(kMinRows);
    m_grid.setHorizontalHeaderLabels(kHeadings);
}

void BiometricMonitor::btnLimparClick()
{
    reset();
    // Panels 0, 1 and 2 hold the socket, the connection count and the template status.
    for (int panel = 0; panel < 3; ++panel)
        m_view.setStatusPanel(panel, {});
}

int BiometricMonitor::assignRow(const QString &address)
{
    // The last row is reused while its IP cell is blank, so the first terminal after reset fills
    // row 0 and the next one appends row 1.
    int row = m_grid.rowCount() - 1;
    if (!cell(row, Ip).isEmpty()) {
        m_grid.appendRow(QList<QStandardItem *>{});
        m_grid.setColumnCount(ColumnCount);
        row = m_grid.rowCount() - 1;
    }
    setCell(row, Ip, address);
    // The session table survives reset, so a reused row index could hold an old state; it is set
    // to all off to match the two level-0 cells.
    stateOf(row) = kAllOff;
    setCell(row, S1, BiometricDecoder::kLevel0);
    setCell(row, S2, BiometricDecoder::kLevel0);
    return row;
}

void BiometricMonitor::registerTerminal(const QString &address)
{
    if (rowOf(address) < 0)
        assignRow(address);
}

void BiometricMonitor::markOffline(const QString &address)
{
    const int row = rowOf(address);
    if (row >= 0)
        setCell(row, Bio, BiometricDecoder::kOffline);
}

QByteArray BiometricMonitor::receive(const QString &address, const QByteArray &chunk)
{
    int row = rowOf(address);
    if (row < 0) {
        row = assignRow(address);
        // A terminal first heard here gets the all-off frame, so its outputs match its new cells.
        m_server.SendToTerminal(address, Commands::outputState(kAllOff));
    }
    // The count is refreshed after any new row is added, so that row is already included.
    updateStatusPanels();

    const BiometricDecoder::Result r = BiometricDecoder::decode(chunk);
    if (r.reader)
        setCell(row, Bio, *r.reader);
    if (r.cards) {
        // A card message sets both columns, leaving the reader that did not send empty.
        setCell(row, Cp1, text(r.cards->cp1));
        setCell(row, Cp2, text(r.cards->cp2));
    }
    for (int i = 0; i < int(r.inputs.size()); ++i) {
        if (r.inputs[i])
            setCell(row, E1 + i, *r.inputs[i]);
    }
    if (r.lastText)
        setCell(row, Template, text(*r.lastText));
    if (r.fingerprintTemplate)
        showTemplate(row, address, *r.fingerprintTemplate);
    return r.returned;
}

void BiometricMonitor::updateStatusPanels()
{
    if (!m_server.isListening()) {
        m_view.setStatusPanel(0, QStringLiteral("Socket Desativado"));
        return;
    }
    int terminals = 0;
    for (int row = 0; row < m_grid.rowCount(); ++row)
        terminals += cell(row, Ip).isEmpty() ? 0 : 1;
    m_view.setStatusPanel(0, QStringLiteral("Socket Ativo:[%1]").arg(m_server.listeningPort()));
    m_view.setStatusPanel(
        1, QStringLiteral("Nº Conexões:[%1]").arg(terminals, 2, 10, QLatin1Char('0')));
}

void BiometricMonitor::showTemplate(int row, const QString &address, const QByteArray &bytes)
{
    const QDateTime now = m_clock.now();
    m_view.setTemplateText(m_view.minutiaeTicked() ? FmrTemplate::minutiaeTable(bytes)
                                                   : FmrTemplate::hexDump(bytes));
    m_view.setStatusPanel(2, FmrTemplate::statusText(now, bytes.size()));
    // The cell gets the file name even when saving is off; a double-click checks that the file
    // exists before opening it.
    const QString name = FmrTemplate::fileName(address, now);
    setCell(row, Template, name);
    if (!m_view.saveTemplateTicked())
        return;
    QFile file(templateFolder() + name);
    // Each step must succeed: the folder is created, the file opened, the bytes plus CR LF (size +
    // 2) written, and the file flushed. On any failure the memo shows an error followed by the
    // message rebuilt as "BIO:TP" plus the bytes.
    const bool written = QDir().mkpath(templateFolder()) && file.open(QIODevice::WriteOnly) &&
                         file.write(bytes + "\r\n") == bytes.size() + 2 && file.flush();
    if (!written)
        m_view.setTemplateText(QStringLiteral("ERRO:\r\r\r\n") + text("BIO:TP" + bytes));
}

void BiometricMonitor::toggleOutput(int row, int column)
{
    if (row < 0 || row >= m_grid.rowCount() || cell(row, Ip).isEmpty())
        return;
    // Only S1 and S2 reach here from the callers; any other column takes bit 0x02.
    const quint8 bit = column == S1 ? 0x01 : 0x02;
    quint8 &state = stateOf(row);
    const quint8 before = state;
    // For example, with state 0xFF and S1 at level 0, bit 0x01 is cleared, giving 0xFE, and after
    // sending the cell shows level 1.
    if (cell(row, column) == BiometricDecoder::kLevel0)
        state &= quint8(~bit);
    else
        state |= bit;
    if (m_server.SendToTerminal(cell(row, Ip), Commands::outputState(state))) {
        setCell(row, column, (state & bit) ? BiometricDecoder::kLevel0 : BiometricDecoder::kLevel1);
    } else {
        // The terminal never got it: the cell and the state keep agreeing.
        state = before;
        setCell(row, Bio, BiometricDecoder::kOffline);
    }
}

void BiometricMonitor::sgStatusSelectCell(int column, int row)
{
    if (column == S1 || column == S2)
        toggleOutput(row, column);
}

void BiometricMonitor::sgStatusDblClick(int column, int row)
{
    // The Template cell may hold keys or plain text rather than a file name; the exists check
    // keeps those from being opened.
    if (column != Template || row < 0)
        return;
    const QString name = cell(row, Template);
    if (!name.isEmpty() && QFile::exists(templateFolder() + name))
        m_desktop.openFile(templateFolder() + name);
}

void BiometricMonitor::Timer1Timer()
{
    // The timer stays stopped during the sweep and restarts only while the box is ticked, so
    // unticking ends cycling after the current tick.
    m_timer1.stop();
    m_selector = !m_selector;
    for (int row = 0; row < m_grid.rowCount(); ++row) {
        if (!cell(row, Ip).isEmpty())
            toggleOutput(row, m_selector ? S1 : S2);
    }
    if (m_view.acionamentoTicked())
        m_timer1.start();
}

void BiometricMonitor::cbAcionamentoClick()
{
    if (m_view.acionamentoTicked())
        m_timer1.start();
    else
        m_timer1.stop();
}

void BiometricMonitor::tbExplorerClick()
{
    m_desktop.openFolder(m_programFolder);
}

void BiometricMonitor::mmTemplateKeyPress(int key)
{
    if (key == kEsc)
        m_view.setTemplateText({});
}

void BiometricMonitor::FormCloseQuery()
{
    // The timer is stopped and the box unticked before the callback, so no cycling outlives
    // monitoring.
    m_timer1.stop();
    m_view.setAcionamentoTicked(false);
    if (m_closed)
        m_closed();
}
