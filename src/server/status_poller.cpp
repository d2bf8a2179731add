/*
 * Runs the reachability poll as a chain of asynchronous steps. tmStatusTimer stops the timer and
 * copies the connected addresses into m_pending. pollNext sends one echo for the next address that
 * is still connected, and onEcho handles the reply and calls pollNext again. finishTick then
 * empties the list, clears m_running and restarts the timer if the poll is still ticked. Only one
 * echo is in flight at a time, and each carries its connection's generation, so a reply is applied
 * only to the connection it was sent for.
 */
#include "server/status_poller.h"

#include "platform/clock.h"
#include "platform/icmp_echo.h"
#include "platform/ini_profile.h"
#include "platform/prompts.h"
#include "server/ping_ladder.h"
#include "server/server_view.h"
#include "server/session_state.h"
#include "server/terminal_rows.h"
#include "server/terminal_server.h"

#include "platform/terminal_connection.h"
#include <QTimer>

const QString StatusPoller::kRetryPrompt = QStringLiteral("Informe número de Retry.");
const QString StatusPoller::kStatusPrompt =
    QStringLiteral("Informe valor timer de solicitação de Status [valor ms].");

namespace {

const QString kSettingsSection = QStringLiteral("Config");
const QString kCaption = QStringLiteral("Configuração");
// Index of the status-bar panel that takes the poll's reports; the server uses the same index.
constexpr int kReportPanel = 2;

} // namespace

StatusPoller::StatusPoller(Parts parts, QObject *parent)
    : QObject(parent), m_server(parts.server), m_view(parts.view), m_tmStatus(parts.tmStatus),
      m_icmp(parts.icmp), m_session(parts.session), m_settings(parts.settings),
      m_prompts(parts.prompts), m_clock(parts.clock)
{
}

void StatusPoller::tmStatusTimer()
{
    // The timer stays off while the tick runs; finishTick starts it again once the tick ends.
    m_tmStatus.stop();
    // An accept may have started the timer while a tick still waits for an
    // echo; that tick starts it again when it ends.
    if (m_running)
        return;
    m_running = true;
    // Addresses are taken once, in connection order; terminals accepted during the tick are first
    // polled on the next one.
    m_pending.clear();
    for (const TerminalConnection *connection : m_server.connections())
        m_pending.append(m_server.addressOf(connection));
    pollNext();
}

void StatusPoller::pollNext()
{
    while (!m_pending.isEmpty()) {
        // Unticking "Status Ativo" ends the tick in flight: no terminal is
        // dropped after the user has switched the poll off.
        if (!m_view.statusActiveTicked())
            break;
        const QString address = m_pending.takeFirst();
        if (m_server.FindConnection(address) < 0)
            continue; // gone since the tick began
        if (m_icmp == nullptr)
            break; // a window made without an echo service polls nothing
        TerminalSlot &slot = m_server.terminalSlots()[address];
        // PingStart is stamped just before the echo leaves. The generation is read now so onEcho
        // can tell this connection from a later one at the same address.
        slot.PingStart = m_clock.now();
        const EchoRequest request{address, PingLadder::kDataSize, PingLadder::kTtl,
                                  slot.PingTimeout};
        const quint64 generation = m_server.generationOf(address);
        m_icmp->echoAsync(request, this, [this, address, generation](const EchoReply &reply) {
            onEcho(address, generation, reply);
        });
        // One echo at a time: the chain resumes in onEcho, which calls pollNext for the next
        // address.
        return;
    }
    // Reached when the list is used up or one of the breaks above ended the loop.
    finishTick();
}

void StatusPoller::onEcho(const QString &address, quint64 generation, const EchoReply &reply)
{
    // With the poll switched off, the reply is discarded and finishTick leaves the timer stopped.
    if (!m_view.statusActiveTicked()) {
        finishTick();
        return;
    }
    // The echo was sent for one connection; a terminal that has reconnected
    // meanwhile has a fresh slot that this result must not touch.
    const int index = m_server.FindConnection(address);
    if (index < 0 || m_server.generationOf(address) != generation) {
        pollNext();
        return;
    }
    // A PC that cannot ping must not drop its terminals.
    if (reply.outcome == EchoReply::Outcome::Unavailable) {
        // m_unavailableReported is never cleared in this code, so only the first failure's reason
        // reaches the panel. The terminal's slot is not touched.
        reportUnavailable(reply.error);
        pollNext();
        return;
    }
    TerminalSlot &slot = m_server.terminalSlots()[address];
    if (reply.answered())
        emit echoAnswered(address, reply.elapsedMs);
    // applyMiss runs only for a missed echo, and its result, weighed against m_session.retryLimit,
    // decides the drop.
    const bool drop = !reply.answered() && PingLadder::applyMiss(slot, m_session.retryLimit);
    if (!reply.answered())
        emit echoMissed(address);
    if (drop) {
        // terminalDropped is emitted while the connection still exists. Closing it then rebuilds
        // the grid through the server.
        emit terminalDropped(address);
        m_server.closeConnection(m_server.connections().at(index));
        if (m_view.biometricTicked() && m_biometricDropMark)
            m_biometricDropMark(address);
        // A drop ends the tick: the addresses still pending are cleared and wait for the next
        // tick.
        finishTick();
        return;
    }

    StatusGridModel &grid = m_server.grid();
    const int row = grid.FindGridRow(address);
    // The terminal is connected but has no row. The row is made here, and this echo's figures
    // first appear after the next echo.
    if (row < 0) {
        m_server.ResolveTerminalRow(address);
        pollNext();
        return;
    }
    // The row gets the slot's time-out before applyElapsed sees this echo's duration.
    grid.editRow(row, [&](TerminalRow &r) {
        r.timeoutMs = slot.PingTimeout;
        r.echoElapsedMs = reply.elapsedMs;
    });
    PingLadder::applyElapsed(slot, reply.elapsedMs);

    TerminalServer::AutoReset &autoReset = m_server.autoReset();
    // One count, shared by all rows, tracks echoes from rows stuck at MAC.DESC. From 0,
    // unresolvedTicks climbs to 6 over six such echoes; the seventh resets the grid, which rereads
    // the ARP list, and the count starts again. At most kMaxGridResets (3) resets happen until
    // resetCounters clears the counters, which the server does on every accept.
    if (grid.rowAt(row).macState == TerminalRow::MacState::Unknown &&
        autoReset.gridResets < kMaxGridResets) {
        if (autoReset.unresolvedTicks <= kTicksBeforeGridReset) {
            ++autoReset.unresolvedTicks;
        } else {
            m_server.ResetGrid1Click();
            autoReset.unresolvedTicks = 0;
            ++autoReset.gridResets;
        }
    }
    pollNext();
}

void StatusPoller::finishTick()
{
    m_pending.clear();
    // m_running is cleared before the timer restarts, so tmStatusTimer does not turn the next tick
    // away.
    m_running = false;
    if (m_view.statusActiveTicked())
        m_tmStatus.start();
    emit tickFinished();
}

void StatusPoller::reportUnavailable(const QString &reason)
{
    if (m_unavailableReported)
        return;
    m_unavailableReported = true;
    m_view.setStatusPanel(kReportPanel, QStringLiteral("Ping indisponível: ") + reason);
}

void StatusPoller::NRetryClick()
{
    // The prompt offers the current limit, and cancelling changes nothing. Text that is not an
    // integer sets the default limit, and the text is stored as typed either way.
    const std::optional<QString> text =
        m_prompts.input(kCaption, kRetryPrompt, QString::number(m_session.retryLimit));
    if (!text)
        return;
    bool ok = false;
    const int limit = text->trimmed().toInt(&ok);
    m_session.retryLimit = ok ? limit : SessionState::kDefaultRetryLimit;
    (void)m_settings.writeString(kSettingsSection, QStringLiteral("Retry"), *text);
}

void StatusPoller::PedidoStatus1Click()
{
    // The timer stops as soon as a value is entered. A value that is not a positive integer is
    // refused with a message, leaving the timer stopped and the stored setting unchanged.
    const std::optional<QString> text =
        m_prompts.input(kCaption, kStatusPrompt, QString::number(m_tmStatus.interval()));
    if (!text)
        return;
    m_tmStatus.stop();
    bool ok = false;
    const int interval = text->trimmed().toInt(&ok);
    // A timer with no positive interval would poll without pause.
    if (!ok || interval <= 0) {
        m_prompts.message(QStringLiteral("'%1' não é um valor inteiro válido.").arg(*text),
                          QStringLiteral("Erro"), Prompts::Icon::Error);
        return;
    }
    // If a tick is still waiting for an echo, the timer's next shot only stops it, and finishTick
    // starts it again.
    m_tmStatus.setInterval(interval);
    if (m_view.statusActiveTicked())
        m_tmStatus.start();
    (void)m_settings.writeString(kSettingsSection, QStringLiteral("Status"), *text);
}
