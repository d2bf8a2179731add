/*
 * Runs the display buttons and the periodic peripheral test. BtEnviaClick picks what to send from
 * the command box, the scale box or the memo. The shared tmPeriferico timer drives
 * tmPerifericoTimer, which stops itself, sends one periodicMessage per terminal row and restarts;
 * when no periodic box is ticked it hands over to the print step instead. The configuration item
 * changes and saves the timer's period, and cbCOM0Click sets the session's print port letter.
 */
#include "peripherals/display_tests.h"

#include "peripherals/command_console.h"
#include "peripherals/commands.h"
#include "peripherals/memo_lines.h"
#include "peripherals/output_control.h"
#include "peripherals/peripheral_view.h"
#include "peripherals/port_letter.h"
#include "platform/clock.h"
#include "platform/ini_profile.h"
#include "platform/prompts.h"
#include "server/server_view.h"
#include "server/session_state.h"
#include "server/terminal_server.h"

#include <QTimer>

const QString DisplayTests::kDefaultText = QStringLiteral("TESTE DE DISPLAY");
const QString DisplayTests::kPeriodCaption = QStringLiteral("Configuração");
const QString DisplayTests::kPeriodPrompt =
    QStringLiteral("Informe valor timer Teste de Display [valor ms].");

DisplayTests::DisplayTests(Parts parts)
    : m_server(parts.server), m_memo(parts.memo), m_view(parts.view), m_session(parts.session),
      m_console(parts.console), m_outputs(parts.outputs), m_tmPeriferico(parts.tmPeriferico),
      m_prompts(parts.prompts), m_settings(parts.settings), m_clock(parts.clock)
{
}

void DisplayTests::BtEnviaClick()
{
    // The order of choice is fixed: a non-empty command box goes through the console, which also
    // records history; otherwise a ticked scale box asks for a weight; only after that is the memo
    // sent.
    if (!m_view.commandText().isEmpty()) {
        m_console.sendCommand();
        return;
    }
    if (m_view.scaleTicked()) {
        if (m_hooks.weightRequest)
            m_hooks.weightRequest();
        return;
    }
    // An empty memo is filled with the default text first, so that text is what the display gets.
    if (m_memo.memoEmpty())
        m_memo.addMemoLine(kDefaultText);
    const QString address = m_server.SelectedTerminal();
    const bool sent =
        m_server.SendToTerminal(address, Commands::displayText(MemoBytes(m_memo), m_view.mode()));
    m_server.testEvents().reportSend(address, PeripheralTestEvents::Test::Display, sent,
                                     QStringLiteral("Texto no display"));
}

void DisplayTests::btLimpaDisplayClick()
{
    const QString address = m_server.SelectedTerminal();
    const bool sent = m_server.SendToTerminal(address, Commands::clearDisplay(m_view.mode()));
    m_server.testEvents().reportSend(address, PeripheralTestEvents::Test::Display, sent,
                                     QStringLiteral("Limpar display"));
}

void DisplayTests::cbTimerDisplayClick(PeriodicBox box, bool ticked)
{
    // Every periodic box starts or stops the same timer.
    if (ticked)
        m_tmPeriferico.start();
    else
        m_tmPeriferico.stop();
    if (box == PeriodicBox::Display)
        m_view.clickStatusActive();
}

void DisplayTests::tmPerifericoTimer()
{
    m_tmPeriferico.stop();
    // With no periodic box ticked the timer is not restarted, and the print step, when set, takes
    // the tick.
    if (!m_view.timerSerialTicked() && !m_view.timerDisplayTicked() && !m_view.kitTicked()) {
        if (m_hooks.printStep)
            m_hooks.printStep();
        return;
    }
    // The kit toggle alternates between 'L' and 'D' on each tick; any other value becomes 'L'.
    m_kitToggle = m_kitToggle == 'L' ? 'D' : 'L';

    const int terminals = int(m_server.connections().size());
    for (int row = 0; row < terminals; ++row) {
        // The address is the Ip cell's text before the first '-', trimmed.
        const QString address = m_server.grid()
                                    .cell(row, StatusGridModel::Ip)
                                    .section(QLatin1Char('-'), 0, 0)
                                    .trimmed();
        const PeriodicSend send = periodicMessage();
        m_server.testEvents().reportSend(address, send.test,
                                         m_server.SendToTerminal(address, send.bytes),
                                         send.detail);
    }
    m_tmPeriferico.start();
}

DisplayTests::PeriodicSend DisplayTests::periodicMessage()
{
    using Test = PeripheralTestEvents::Test;
    const QString displayDetail = QStringLiteral("Teste periódico do display");
    // Protocol mode wins over the serial and kit boxes: its display frame is sent whatever else is
    // ticked.
    if (m_view.protocolTicked())
        return {Commands::periodicDisplayLine(m_clock.now(), Commands::Mode::Protocol),
                Test::Display, displayDetail};
    if (m_view.timerSerialTicked()) {
        // Each write goes to the other serial port than the one before, so one
        // terminal gets both ports written on alternate ticks.
        const QByteArray letter = m_session.PrintPortLetter.toLatin1();
        // No letter yet counts as 'h'; after 'h' comes 'r', and after any other letter comes 'h'.
        const char port = letter.isEmpty() ? 'h' : letter.at(0);
        m_session.PrintPortLetter = port == 'h' ? QStringLiteral("r") : QStringLiteral("h");
        return {Commands::periodicSerialWrite(port), Test::SerialLoopback,
                QStringLiteral("Escrita periódica na serial")};
    }
    if (m_view.kitTicked())
        return {m_outputs.kitFrame(m_kitToggle), Test::Outputs,
                QStringLiteral("Kit Acionamento periódico")};
    return {Commands::periodicDisplayLine(m_clock.now(), Commands::Mode::Vt100), Test::Display,
            displayDetail};
}

void DisplayTests::TestePerifrico1Click()
{
    const std::optional<QString> text =
        m_prompts.input(kPeriodCaption, kPeriodPrompt, QString::number(m_tmPeriferico.interval()));
    // Cancelling the prompt leaves the period unchanged.
    if (!text)
        return;
    bool ok = false;
    const int interval = text->trimmed().toInt(&ok);
    // A period of zero or less would run the tests without pause.
    if (!ok || interval <= 0) {
        m_prompts.message(QStringLiteral("'%1' não é um valor inteiro válido.").arg(*text),
                          QStringLiteral("Erro"), Prompts::Icon::Error);
        return;
    }
    // The period is applied to the timer before it is saved under Config, Periferico; a failed
    // write is ignored.
    m_tmPeriferico.setInterval(interval);
    (void)m_settings.writeString(QStringLiteral("Config"), QStringLiteral("Periferico"),
                                 QString::number(interval));
}

void DisplayTests::cbCOM0Click()
{
    m_session.PrintPortLetter = PortLetterFor(m_view.protocolTicked(), m_view.com0Ticked());
}
