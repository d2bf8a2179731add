/*
 * Runs the serial loopback test between a PC serial port and the selected terminal. start opens
 * the port and asks the terminal to write the test text out of its serial port. Bytes arriving at
 * the PC collect in m_serialCopy, and each tmTesteSerial tick looks for kQuietMs without activity.
 * At the first quiet period with bytes read and nothing yet in SerialReceiveBuffer, m_writeBack
 * writes those bytes back one at a time. A later quiet period calls evaluate, which compares the
 * two buffers and ends the test. SerialReceiveTime is the shared activity stamp, and
 * PrinterReplyAwaited marks a write-back in progress.
 */
#include "peripherals/serial_loopback.h"

#include "peripherals/commands.h"
#include "peripherals/loopback_check.h"
#include "peripherals/memo_lines.h"
#include "peripherals/peripheral_tests_view.h"
#include "peripherals/peripheral_view.h"
#include "peripherals/port_letter.h"
#include "platform/clock.h"
#include "platform/ini_profile.h"
#include "platform/prompts.h"
#include "server/display_lines.h"
#include "server/message_state.h"
#include "server/server_view.h"
#include "server/session_state.h"
#include "server/terminal_bytes.h"
#include "server/terminal_server.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

const QString kSerialCountTag = QStringLiteral("PC:");
// These are the accepted baud rates; any other value from a menu item falls back to 9600.
const QList<int> kSpeeds = {115200, 57600, 38400, 19200, 9600, 4800, 2400};
constexpr int kDefaultSpeed = 9600;

} // namespace

SerialLoopback::SerialLoopback(Parts parts)
    : m_server(parts.server), m_memo(parts.memo), m_view(parts.view), m_tests(parts.tests),
      m_session(parts.session), m_messages(parts.messages), m_port(&parts.ComPort1),
      m_tmTesteSerial(parts.tmTesteSerial), m_prompts(parts.prompts), m_settings(parts.settings),
      m_clock(parts.clock)
{
}

void SerialLoopback::setComPort(SerialPort &port)
{
    if (m_port->isOpen())
        m_port->close();
    m_port = &port;
}

SerialPort::Settings SerialLoopback::portSettings() const
{
    SerialPort::Settings s;
    s.baudRate = m_session.baudRate;
    // One box drives both CTS flow control and RTS handshaking, and the settings take effect at
    // the next open.
    s.ctsFlowControl = m_tests.flowControlTicked();
    s.rtsHandshake = m_tests.flowControlTicked();
    return s;
}

void SerialLoopback::cbTesteSerialClick()
{
    if (m_tests.serialTestTicked())
        start();
    else
        stop();
}

void SerialLoopback::start()
{
    m_serialCopy.clear();
    m_messages.SerialReceiveBuffer.clear();
    const QString digit = m_tests.comPortText();
    if (digit.isEmpty()) {
        m_prompts.message(QStringLiteral("Informe o numero da porta COM"), QStringLiteral("Aviso"),
                          Prompts::Icon::Error);
        untick();
        return;
    }
    m_tests.setComPortEnabled(false);
    // Only the box's first character names the port, so "12" opens COM1. A port that is already
    // open is kept with its earlier name, and a first character outside 1 to 9 opens nothing.
    if (!m_port->isOpen() && digit.at(0) >= QLatin1Char('1') && digit.at(0) <= QLatin1Char('9')) {
        m_portName = QStringLiteral("COM") + digit.at(0);
        if (!openPort()) {
            reportOpenFailure();
            untick();
            return;
        }
    }
    m_session.PrintPortLetter = PortLetterFor(m_view.protocolTicked(), m_view.com0Ticked());
    const QByteArray text = LoopbackCheck::testText();
    // Stamping the time before sending makes the quiet period count from the start of the test.
    m_messages.SerialReceiveTime = m_clock.now();
    const char letter =
        m_session.PrintPortLetter.isEmpty() ? 'h' : m_session.PrintPortLetter.at(0).toLatin1();
    // When the send fails, the timer is not started, so no evaluation follows.
    if (!m_server.SendToTerminal(m_server.SelectedTerminal(),
                                 Commands::serialLoopbackStart(letter, text))) {
        m_server.testEvents().report(m_server.SelectedTerminal(),
                                     PeripheralTestEvents::Test::SerialLoopback,
                                     PeripheralTestEvents::Outcome::Failed,
                                     QStringLiteral("Sem conexão com o terminal"));
        return;
    }
    m_tmTesteSerial.start();
    m_memo.clearMemo();
    m_memo.addMemoLine(
        QStringLiteral("Escrevendo %1 bytes pela Serial do terminal.").arg(text.size()));
    // This line holds the PC: tag that ComPort1RxChar looks for to show the running count.
    m_memo.addMemoLine(QStringLiteral("Bytes Recebidos pela Serial do PC:"));
}

void SerialLoopback::stop()
{
    // Ending the test ends a write-back under way.
    if (m_writeBack)
        finishWriteBack(false);
    m_tmTesteSerial.stop();
    m_tests.showCts(PeripheralTestsView::Cts::Unknown);
    m_tests.setComPortEnabled(true);
    if (m_port->isOpen())
        m_port->close();
}

void SerialLoopback::untick()
{
    m_tests.setSerialTestTicked(false);
    stop();
}

bool SerialLoopback::openPort()
{
    return m_port->open(m_portName, portSettings());
}

void SerialLoopback::reportOpenFailure()
{
    m_prompts.message(QStringLiteral("Porta ") + m_portName +
                          QStringLiteral(" não pode ser iniciada!\r\nVerifique se não está em uso "
                                         "por outra aplicação."),
                      QStringLiteral("AVISO"), Prompts::Icon::Error);
}

void SerialLoopback::ComPort1RxChar()
{
    // Each arrival stamps SerialReceiveTime again, which pushes back the quiet period that ends
    // this phase.
    TerminalBytes::appendBounded(m_serialCopy, m_port->readAll());
    m_messages.SerialReceiveTime = m_clock.now();
    for (int i = 0; i < m_memo.memoLineCount(); ++i) {
        const QString line = m_memo.memoLine(i);
        if (line.contains(kSerialCountTag)) {
            m_memo.replaceMemoLine(i,
                                   WithReceivedCount(line, kSerialCountTag, m_serialCopy.size()));
            return;
        }
    }
}

qint64 SerialLoopback::sinceActivityMs() const
{
    const QDateTime &last = m_messages.SerialReceiveTime;
    return last.isValid() ? last.msecsTo(m_clock.now()) : kQuietMs;
}

void SerialLoopback::tmTesteSerialTimer()
{
    // During a write-back the tick does nothing and leaves the timer as it is.
    if (m_messages.PrinterReplyAwaited)
        return;
    m_tmTesteSerial.stop();
    if (sinceActivityMs() >= kQuietMs) {
        // If the terminal's bytes were read but nothing has come back over the network yet, they
        // are written back. If nothing was read, or the network data are in, the test is judged.
        if (m_messages.SerialReceiveBuffer.isEmpty() && !m_serialCopy.isEmpty())
            writeBack();
        else
            evaluate(false);
    }
    // evaluate unticks the box, so after a verdict the timer stays stopped.
    if (m_tests.serialTestTicked())
        m_tmTesteSerial.start();
}

void SerialLoopback::writeBack()
{
    m_memo.addMemoLine(
        QStringLiteral("Escrevendo %1 bytes pela Serial do PC").arg(m_serialCopy.size()));
    m_memo.addMemoLine(QStringLiteral("Bytes Recebidos pela Rede TCP-IP:"));
    m_messages.PrinterReplyAwaited = true;
    // The copy is a snapshot, so bytes read during the write-back are not sent. Each run gets a
    // new number, so callbacks left over from an earlier run do nothing.
    m_writeBack = WriteBack{.run = ++m_writeBackRuns,
                            .copy = m_serialCopy,
                            .next = 0,
                            .offering = false,
                            .offered = {}};
    writeNextByte(m_writeBack->run);
}

void SerialLoopback::writeNextByte(quint64 run)
{
    if (!m_writeBack || m_writeBack->run != run)
        return;
    WriteBack &w = *m_writeBack;
    // Unticking the box meanwhile closes the port and ends the test.
    if (!m_port->isOpen() || w.next >= w.copy.size()) {
        finishWriteBack(false);
        return;
    }
    // The stamp and the refusal clock start at the first offer of each byte, not on its retries.
    if (!w.offering) {
        m_messages.SerialReceiveTime = m_clock.now();
        w.offered.start();
    }
    if (!m_port->writeByte(w.copy.at(w.next))) {
        // A port that never takes the byte (flow control held, a vanished
        // adapter) must not keep the test going for ever.
        if (!m_port->isOpen() || w.offered.elapsed() >= kRefusalLimitMs) {
            finishWriteBack(true);
            return;
        }
        w.offering = true;
        // A refused byte is retried every millisecond until kRefusalLimitMs have passed since its
        // first offer.
        m_later(1, [this, run] { writeNextByte(run); });
        return;
    }
    w.offering = false;
    ++w.next;
    // Pacing counts from SerialReceiveTime, stamped at this byte's first offer or by a byte
    // received since. If that was 3 ms ago, the next byte follows after kPaceMs minus 3 ms, and at
    // once when kPaceMs has already passed.
    const qint64 wait = kPaceMs - sinceActivityMs();
    m_later(int(std::max<qint64>(wait, 0)), [this, run] { writeNextByte(run); });
}

void SerialLoopback::finishWriteBack(bool refused)
{
    // Clearing the flag and stamping the time again make the timer's next quiet period start from
    // the end of the write-back.
    m_writeBack.reset();
    m_messages.PrinterReplyAwaited = false;
    m_messages.SerialReceiveTime = m_clock.now();
    // Only a refused write-back is judged here; one that is finished or abandoned is not.
    if (refused && m_tests.serialTestTicked())
        evaluate(true);
}

void SerialLoopback::evaluate(bool writeBackFailed)
{
    const QByteArray &network = m_messages.SerialReceiveBuffer;
    m_server.SendToTerminal(m_server.SelectedTerminal(), Commands::serialLoopbackEnd());
    m_tests.setMemoBold();
    AddMemoText(m_memo, QStringLiteral("\r\nEscrita Serial: %1 bytes").arg(network.size()));
    m_memo.addMemoLine(QStringLiteral("Leitura Serial: %1 bytes").arg(m_serialCopy.size()));
    const LoopbackCheck::Evaluation e = LoopbackCheck::evaluate(network, m_serialCopy);
    // A refused write-back fails the test whatever the comparison found.
    const LoopbackCheck::Verdict verdict =
        writeBackFailed ? LoopbackCheck::Verdict::Fail : e.verdict;
    m_server.testEvents().report(
        m_server.SelectedTerminal(), PeripheralTestEvents::Test::SerialLoopback,
        verdict == LoopbackCheck::Verdict::Pass ? PeripheralTestEvents::Outcome::Passed
                                                : PeripheralTestEvents::Outcome::Failed,
        QStringLiteral("%1, escrita %2 bytes, leitura %3 bytes")
            .arg(m_portName)
            .arg(network.size())
            .arg(m_serialCopy.size()));
    switch (verdict) {
    case LoopbackCheck::Verdict::Pass:
        AddMemoText(m_memo, QStringLiteral("\r\nSerial funcionando"));
        m_memo.addMemoLine(LoopbackCheck::dashLine());
        break;
    case LoopbackCheck::Verdict::Mismatch:
        m_tests.setMemoRed();
        AddMemoText(m_memo, QStringLiteral("\r\nFalha no teste Serial"));
        m_memo.addMemoLine(LoopbackCheck::dashLine());
        AddMemoBytes(m_memo, "Enviado:\r\n" + e.sentBlock);
        AddMemoBytes(m_memo, "Recebido:\r\n" + e.receivedBlock);
        // After a mismatch the network bytes are dropped, so a later click on the Escrita line
        // shows none.
        m_messages.SerialReceiveBuffer.clear();
        break;
    case LoopbackCheck::Verdict::Fail:
        AddMemoText(m_memo, QStringLiteral("\r\nFalha no teste Serial"));
        m_tests.setMemoRed();
        m_memo.addMemoLine(LoopbackCheck::dashLine());
        break;
    }
    untick();
}

void SerialLoopback::mmDadosClick(int line)
{
    const QString text = m_memo.memoLine(line);
    QByteArray details;
    // The clicked line's text picks which buffer to show; any other line does nothing.
    if (text.contains(QLatin1String("Escrita Serial")))
        details = "Dados Escritos:\r\n" + m_messages.SerialReceiveBuffer;
    else if (text.contains(QLatin1String("Leitura Serial")))
        details = "Leitura Serial:\r\n" + m_serialCopy;
    else
        return;
    int keep = 0;
    const QString dashes = LoopbackCheck::dashLine();
    // Lines up to and including the first dash line are kept; for example, dashes at index 5 keep
    // 6 lines. Without a dash line, keep stays 0.
    for (int i = 0; i < m_memo.memoLineCount(); ++i) {
        if (m_memo.memoLine(i) == dashes) {
            keep = i + 1;
            break;
        }
    }
    m_tests.keepMemoLines(keep);
    AddMemoBytes(m_memo, details);
}

bool SerialLoopback::mmDadosKeyPress(char key)
{
    if (!m_tests.serialTestTicked())
        return false;
    // Whenever the test is ticked, the key is reported as handled, even when the port is closed
    // and nothing is written.
    if (m_port->isOpen())
        (void)m_port->writeByte(key);
    m_messages.PcKeySent = true;
    return true;
}

void SerialLoopback::ComPort1CTSChange(bool on)
{
    m_tests.showCts(on ? PeripheralTestsView::Cts::OnLine : PeripheralTestsView::Cts::OffLine);
}

void SerialLoopback::ComPort1AfterClose()
{
    m_tests.showCts(PeripheralTestsView::Cts::Unknown);
}

void SerialLoopback::ControledeFluxo1Click()
{
    // Unticking closes the port at once; the new test opens it again.
    if (m_tests.serialTestTicked())
        untick();
    // The new flow control applies from the next opening, which the new test makes.
    m_tests.setSerialTestTicked(true);
    start();
}

void SerialLoopback::N115200Click(const QString &itemName)
{
    // The port is closed first so that a ticked test reopens it at the new speed.
    if (m_port->isOpen())
        m_port->close();
    // The speed is the item name minus its first character, so "N115200" gives "115200". It is
    // stored as it stands, even when it then falls back to 9600.
    const QString speedText = itemName.mid(1);
    (void)m_settings.writeString(QStringLiteral("Config"), QStringLiteral("BaudRate"), speedText);
    bool ok = false;
    int speed = speedText.toInt(&ok);
    if (!ok || !kSpeeds.contains(speed))
        speed = kDefaultSpeed;
    m_tests.tickSpeed(speed);
    // The session's rate is set before openPort, which reads it through portSettings.
    m_session.baudRate = speed;
    if (!m_tests.serialTestTicked())
        return;
    if (!openPort()) {
        reportOpenFailure();
        return;
    }
    m_memo.clearMemo();
    const QStringList lines = {
        QStringLiteral("CONFIGURAÇÃO DO TERMINAL: ") + QString::number(speed) +
            QStringLiteral(",8,N,1"),
        QStringLiteral("LIGAÇÃO FÍSICA:"),
        QStringLiteral("Cabo serial do PC ligado a serial do Terminal"),
        QStringLiteral("FUNCIONAMENTO:"),
        QStringLiteral("- Digite aqui ecoa no terminal. Testa entrada serial do Terminal. "),
        QStringLiteral("- Digite no terminal ecoa aqui. Testa saída serial do Terminal."),
        QStringLiteral("_______________________________________")};
    for (const QString &line : lines)
        m_memo.addMemoLine(line);
    m_tests.focusMemo();
}
