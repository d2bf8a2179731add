/*
 * Runs the scale test. Ticking the box writes instructions to the memo and mirrors the tick onto
 * the receive box. A weight request marks the request pending with its time, sends a scale request
 * to the selected terminal in the current mode, and reports whether it went out.
 */
#include "peripherals/scale_reading.h"

#include "peripherals/commands.h"
#include "peripherals/memo_lines.h"
#include "peripherals/peripheral_tests_view.h"
#include "peripherals/peripheral_view.h"
#include "platform/clock.h"
#include "server/message_state.h"
#include "server/server_view.h"
#include "server/session_state.h"
#include "server/terminal_server.h"

ScaleReading::ScaleReading(Parts parts)
    : m_server(parts.server), m_memo(parts.memo), m_view(parts.view), m_tests(parts.tests),
      m_session(parts.session), m_messages(parts.messages), m_clock(parts.clock)
{
}

void ScaleReading::cbBalancaClick()
{
    const bool ticked = m_tests.scaleTicked();
    if (ticked) {
        m_memo.clearMemo();
        AddMemoText(m_memo, QStringLiteral("PARA RECEBER O PESO\r\n\r\n  - CLIQUE BOTÃO ENVIAR"));
        m_memo.addMemoLine(QStringLiteral("  - OU PRESSIONE ENTER NO TERMINAL"));
        m_messages.CodeBuffer.clear();
    }
    // The scale's answer is shown as received data.
    m_view.setReceiveTicked(ticked);
}

void ScaleReading::weightRequest()
{
    // The pending flag and its time are set before sending, and they stay set even when the send
    // fails.
    m_messages.echo.ScaleRequestPending = true;
    m_messages.ScaleRequestTime = m_clock.now();
    // The port letter is the one last stored in the session, as the printer and serial tests do,
    // or 'h' when it is empty.
    const QString &letter = m_session.PrintPortLetter;
    const char port = letter.isEmpty() ? 'h' : letter.at(0).toLatin1();
    const QString address = m_server.SelectedTerminal();
    const bool sent = m_server.SendToTerminal(address, Commands::scaleRequest(port, m_view.mode()));
    m_server.testEvents().reportSend(address, PeripheralTestEvents::Test::Scale, sent,
                                     QStringLiteral("Pedido de peso"));
}
