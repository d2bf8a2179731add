/*
 * Turns the four reader button captions into biometric commands for the selected terminal and
 * shows the fingerprint image that comes back. A click maps its caption to a code, stamps the
 * shared message state with the current time and readies the finger window. For a read, it arms
 * capture in that state before sending. The read handler later hands the image bytes to
 * fingerprintImage.
 */
#include "peripherals/biometric_reader.h"

#include "peripherals/commands.h"
#include "peripherals/tfm_finger.h"
#include "platform/clock.h"
#include "server/message_state.h"
#include "server/terminal_server.h"

#include <optional>

const QString BiometricReader::kHabilita = QStringLiteral("Habilita");
const QString BiometricReader::kDesabilita = QStringLiteral("Desabilita");
const QString BiometricReader::kReset = QStringLiteral("Reset");
const QString BiometricReader::kLer = QStringLiteral("Ler");

namespace {

// Compares exactly, case included, against the four caption constants; any other text gives no
// code, so the click handler returns before touching any state.
std::optional<Commands::BiometricCode> codeFor(const QString &caption)
{
    using Code = Commands::BiometricCode;
    if (caption == BiometricReader::kHabilita)
        return Code::Habilita;
    if (caption == BiometricReader::kDesabilita)
        return Code::Desabilita;
    if (caption == BiometricReader::kReset)
        return Code::Reset;
    if (caption == BiometricReader::kLer)
        return Code::Ler;
    return std::nullopt;
}

} // namespace

BiometricReader::BiometricReader(Parts parts)
    : m_server(parts.server), m_messages(parts.messages), m_clock(parts.clock),
      m_finger(parts.finger)
{
}

void BiometricReader::sbHabilitaBioClick(const QString &caption)
{
    const std::optional<Commands::BiometricCode> code = codeFor(caption);
    if (!code)
        return;
    // Every known caption, not only a read, restamps the time and clears and shows the finger
    // window.
    m_messages.FingerLastTime = m_clock.now();
    m_finger.clearImage();
    m_finger.show();
    if (*code == Commands::BiometricCode::Ler) {
        // Armed before the command leaves, so no part of the reply is missed.
        m_messages.FingerCapture = true;
        m_messages.FingerBuffer.clear();
    }
    const QString address = m_server.SelectedTerminal();
    const bool sent = m_server.SendToTerminal(address, Commands::biometric(*code));
    m_server.testEvents().reportSend(address, PeripheralTestEvents::Test::Biometric, sent,
                                     caption);
}

// Draws the received bytes and reports the biometric test as passed; the bytes are not checked
// here.
void BiometricReader::fingerprintImage(const QByteArray &data)
{
    m_finger.drawImage(data);
    m_server.testEvents().report(m_server.SelectedTerminal(),
                                 PeripheralTestEvents::Test::Biometric,
                                 PeripheralTestEvents::Outcome::Passed,
                                 QStringLiteral("Imagem da digital recebida"));
}
