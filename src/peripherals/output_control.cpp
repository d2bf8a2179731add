/*
 * Sends output commands to the selected terminal and reports each send to the test events. It also
 * keeps the relay kit's settings: cbKitClick records the kit's wiring in KitOnConverter and starts
 * or stops tmPeriferico, and kitFrame builds each tick's frame from that wiring and the session's
 * port letter. cbKitClick and cbProtocoloClick both rewrite PrintPortLetter from the protocol and
 * COM 0 boxes, so kitFrame uses the letter set by the last of these clicks.
 */
#include "peripherals/output_control.h"

#include "peripherals/peripheral_view.h"
#include "peripherals/port_letter.h"
#include "platform/prompts.h"
#include "server/message_state.h"
#include "server/session_state.h"
#include "server/terminal_server.h"

#include <QTimer>

const QString OutputControl::kKitCaption = QStringLiteral("Kit Acionamento");
const QString OutputControl::kKitQuestion =
    QStringLiteral("- Clique SIM para Kit ligado ao Terminal\r- Clique NÃO para Kit ligado ao "
                   "Conversor");
const QString OutputControl::kKitTerminator = QStringLiteral("]");

OutputControl::OutputControl(Parts parts)
    : m_server(parts.server), m_view(parts.view), m_session(parts.session),
      m_messages(parts.messages), m_tmPeriferico(parts.tmPeriferico), m_prompts(parts.prompts)
{
}

namespace {

// The output as its button is captioned.
QString outputName(Commands::OutputCode code)
{
    using Code = Commands::OutputCode;
    switch (code) {
    case Code::Vermelho:
        return QStringLiteral("Vermelho");
    case Code::Verde:
        return QStringLiteral("Verde");
    case Code::Amarelo:
        return QStringLiteral("Amarelo");
    case Code::Lilas:
        return QStringLiteral("Lilás");
    case Code::Acende:
        return QStringLiteral("Acende");
    case Code::Apaga:
        return QStringLiteral("Apaga");
    }
    // Reached only for a value outside the enumeration; the send is then reported with an empty
    // name.
    return {};
}

} // namespace

void OutputControl::outputClick(Commands::OutputCode code)
{
    const QString address = m_server.SelectedTerminal();
    const bool sent = m_server.SendToTerminal(address, Commands::output(code));
    m_server.testEvents().reportSend(address, PeripheralTestEvents::Test::Outputs, sent,
                                     outputName(code));
}

void OutputControl::cbKitClick()
{
    const bool kit = m_view.kitTicked();
    if (kit) {
        // Yes means the kit is wired to the terminal, so KitOnConverter holds the negated answer.
        m_messages.KitOnConverter = !m_prompts.askYesNo(kKitQuestion, kKitCaption);
        // The kit answers "[L1234]"-style frames; "]" groups them in the memo.
        m_view.setTerminatorText(kKitTerminator);
        m_view.setReceiveTicked(true);
    }
    applyPortLetter();
    // The timer also runs the periodic display test, so unticking the kit stops the timer only
    // when that test is unticked too.
    if (kit || m_view.timerDisplayTicked())
        m_tmPeriferico.start();
    else
        m_tmPeriferico.stop();
    // The receive box follows the kit box, so unticking the kit also unticks receiving.
    m_view.setReceiveTicked(kit);
}

void OutputControl::cbProtocoloClick()
{
    // The VT100 controls are offered only while protocol mode is off.
    m_view.setVt100ControlsShown(!m_view.protocolTicked());
    applyPortLetter();
}

QByteArray OutputControl::kitFrame(char toggle) const
{
    // An empty port letter falls back to 'h'; otherwise only the letter's first character is used.
    const QByteArray letter = m_session.PrintPortLetter.toLatin1();
    return Commands::kitFrame(toggle,
                              m_messages.KitOnConverter ? Commands::KitWiring::Converter
                                                        : Commands::KitWiring::Terminal,
                              letter.isEmpty() ? 'h' : letter.at(0));
}

void OutputControl::applyPortLetter()
{
    m_session.PrintPortLetter = PortLetterFor(m_view.protocolTicked(), m_view.com0Ticked());
}
