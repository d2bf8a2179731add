/*
 * Takes each chunk a terminal sends through one chain of checks in ServidorClientRead, where the
 * first branch that applies takes the chunk and returns. Fingerprint, serial loop-back, printer
 * reply, scale and code-reading progress lives in m_state between reads, and the hooks let
 * peripheral tests see or act on what arrives. The last branch shows the chunk in the memo as
 * hex/dec lines, checked codes or one received line, then sends the key echo back in one write
 * unless the output kit is on the converter. The reception controls set the terminator that code
 * checking splits on.
 */
#include "server/message_handler.h"

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "server/code_reading.h"
#include "server/display_lines.h"
#include "server/error_list_view.h"
#include "server/key_names.h"
#include "server/printer_replies.h"
#include "server/reception_view.h"
#include "server/server_view.h"
#include "server/session_state.h"
#include "server/terminal_bytes.h"
#include "server/terminal_server.h"

#include "platform/terminal_connection.h"

const QByteArray MessageHandler::kFingerInit = "FINGER_init01:";
const QByteArray MessageHandler::kFingerStop = "FINGER_stop01.";
const QByteArray MessageHandler::kFingerReady = "#F_OK\r";
const QString MessageHandler::kReceivedCountTag = QStringLiteral("TCP-IP:");

namespace {

// Fingerprint data and scale answers are given up after this long.
constexpr qint64 kQuietLimitMs = 2000;

// False while then is unset, so a time that was never recorded never counts as expired.
bool longerAgoThan(const QDateTime &then, const QDateTime &now, qint64 ms)
{
    return then.isValid() && then.msecsTo(now) > ms;
}

} // namespace

MessageHandler::MessageHandler(Parts parts)
    : m_server(parts.server), m_view(parts.view), m_reception(parts.reception),
      m_errors(parts.errors), m_session(parts.session), m_clock(parts.clock)
{
}

void MessageHandler::ServidorClientRead(TerminalConnection &connection, const QString &address,
                                        const QByteArray &data)
{
    // The biometric hook's result replaces the data for every later step, so the copy is what the
    // rest of the chain sees.
    QByteArray d = data;
    if (m_view.biometricTicked() && m_hooks.biometricReceive)
        d = m_hooks.biometricReceive(address, d);

    // Raw loop-back goes before everything else: the bytes go back on the same connection and
    // nothing is shown, captured or echoed.
    if (m_reception.serialTestNoEchoTicked()) {
        connection.write(d);
        return;
    }
    // While a capture runs, every chunk goes to it and to nothing else.
    if (m_state.FingerCapture) {
        fingerprintCapture(d);
        return;
    }
    // The read trigger does not end the chain: the same chunk still goes through the checks below.
    if (d.contains(kFingerReady) && m_hooks.sbLerClick)
        m_hooks.sbLerClick();
    // Only the selected terminal's bytes are collected for the serial test; other terminals'
    // chunks go on down the chain.
    if (m_reception.serialTestTicked() && address == m_server.SelectedTerminal()) {
        serialCapture(d);
        return;
    }
    // A chunk of at least four bytes starting with STX ESC is taken as printer replies and is not
    // echoed.
    if (PrinterReplies::startsChunk(d)) {
        printerReplies(d);
        return;
    }
    if (m_reception.displayEchoTicked() && !m_state.PcKeySent && m_reception.serialTestTicked()) {
        // The other terminals' bytes go out of their own print port while the
        // selected one runs the serial test.
        const QByteArray frame = PrintPortEcho(d, m_view.protocolModeTicked(), printPortLetter());
        // An empty frame sends nothing, and the chunk is still neither shown nor echoed.
        if (!frame.isEmpty())
            m_server.SendToTerminal(address, frame, true);
        return;
    }
    displayAndEcho(address, d);
}

void MessageHandler::fingerprintCapture(const QByteArray &data)
{
    const QDateTime now = m_clock.now();
    // The memo is emptied on every chunk while a capture runs.
    m_view.clearMemo();
    // Bytes are kept only once the init marker has been seen in this chunk or earlier; a chunk
    // before it is dropped, and the whole chunk that holds it is kept, bytes ahead of the marker
    // included.
    if (data.contains(kFingerInit) || m_state.FingerBuffer.contains(kFingerInit)) {
        TerminalBytes::appendBounded(m_state.FingerBuffer, data);
        m_state.FingerLastTime = now;
    }
    // The image is cut at the marker's position, so any bytes ahead of it in the buffer are left
    // out.
    const qsizetype init = m_state.FingerBuffer.indexOf(kFingerInit);
    // A full buffer never sees its stop marker; the marker in this chunk still counts.
    if (init >= 0 && (m_state.FingerBuffer.contains(kFingerStop) || data.contains(kFingerStop))) {
        m_state.FingerCapture = false;
        if (m_hooks.fingerprintImage)
            m_hooks.fingerprintImage(m_state.FingerBuffer.mid(init + kFingerInit.size()));
    }
    // Checked after the append, so a chunk that has just set FingerLastTime cannot end the capture
    // on time.
    if (longerAgoThan(m_state.FingerLastTime, now, kQuietLimitMs))
        m_state.FingerCapture = false;
}

void MessageHandler::serialCapture(const QByteArray &data)
{
    // The count shown is the buffer's total size, not this chunk's.
    TerminalBytes::appendBounded(m_state.SerialReceiveBuffer, data);
    m_state.SerialReceiveTime = m_clock.now();
    // Only the first memo line carrying the tag is rewritten; when no line has it, the bytes are
    // still buffered but nothing is shown.
    for (int i = 0; i < m_view.memoLineCount(); ++i) {
        const QString line = m_view.memoLine(i);
        if (line.contains(kReceivedCountTag)) {
            m_view.replaceMemoLine(
                i, WithReceivedCount(line, kReceivedCountTag, m_state.SerialReceiveBuffer.size()));
            return;
        }
    }
}

void MessageHandler::printerReplies(const QByteArray &data)
{
    const PrinterReplies::Count replies = PrinterReplies::count(data);
    // Each acknowledgement removes one character from the front of the pending text, so three in
    // one chunk remove three.
    for (int i = 0; i < replies.acknowledgements; ++i) {
        m_state.PrinterAckTime = m_clock.now().time();
        m_state.PrinterReplyAwaited = false;
        m_state.PendingPrintText.remove(0, 1);
    }
    // Any other reply also ends the wait but removes nothing from the pending text.
    if (replies.others > 0)
        m_state.PrinterReplyAwaited = false;
    if (m_reception.receiveTicked())
        m_view.addMemoLine(PrinterReplyLine(data));
}

namespace {

// A terminal's bytes as one line of text: printable characters only.
QString PrintableText(const QByteArray &data)
{
    QString text;
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x20 to 0x7E and 0x80 to 0xFF are kept as Latin-1 and control bytes and DEL are
        // dropped, so a weight sent as STX "12.50" ETX reads "12.50".
        if (byte >= 0x20 && byte != 0x7F)
            text += QChar::fromLatin1(c);
    }
    return text.trimmed();
}

} // namespace

void MessageHandler::displayAndEcho(const QString &address, QByteArray d)
{
    // PcKeySent holds for one chunk only: it is cleared here whether or not this chunk is echoed.
    m_state.PcKeySent = false;
    bool scaleExpired = false;
    // A scale request left unanswered for more than 2 s is dropped, and scaleExpired stops this
    // same chunk from starting a new one.
    if (m_state.echo.ScaleRequestPending &&
        longerAgoThan(m_state.ScaleRequestTime, m_clock.now(), kQuietLimitMs)) {
        m_state.echo.ScaleRequestPending = false;
        scaleExpired = true;
    }
    // A lone CR with the scale box ticked and no request pending asks for a weight and is then
    // neither shown nor echoed.
    if (!scaleExpired && m_reception.scaleTicked() && d == QByteArray(1, TerminalBytes::kCr) &&
        !m_state.echo.ScaleRequestPending) {
        if (m_hooks.BtEnviaClick)
            m_hooks.BtEnviaClick();
        d.clear();
    }
    if (!d.isEmpty() && m_reception.receiveTicked())
        display(address, d);
    // Data through the output kit's converter is shown only: echoing it would
    // drive the outputs.
    if (m_state.KitOnConverter)
        return;
    // A lone CR here starts the print instead of being echoed; the memo has already shown it.
    if (m_reception.printViaTerminalTicked() && d == QByteArray(1, TerminalBytes::kCr)) {
        if (m_hooks.imprimeParalela)
            m_hooks.imprimeParalela();
        d.clear();
    }
    const bool echo = m_reception.displayEchoTicked();
    // The echo of one chunk goes out as one write: the terminal receives the
    // same bytes in the same order, and a flood costs one socket write per
    // chunk instead of one per byte.
    const bool weightAwaited = m_state.echo.ScaleRequestPending;
    const QByteArray sends = KeyEcho(KeyName(d), echoOptions(), m_state.echo).join();
    // The scale's answer ends with ETX, which ends the request.
    if (weightAwaited && !m_state.echo.ScaleRequestPending) {
        m_server.testEvents().report(address, PeripheralTest::Scale, TestOutcome::Passed,
                                     QStringLiteral("Peso: ") + PrintableText(d));
    }
    if (!sends.isEmpty())
        m_server.SendToTerminal(address, sends, echo);
}

void MessageHandler::display(const QString &address, const QByteArray &data)
{
    // Once the memo reaches kCycleLines while a reading cycle runs, the cycle text moves on and
    // the memo starts over empty.
    if (m_view.memoLineCount() >= CodeReading::kCycleLines &&
        m_errors.cycleText() != CodeReading::kCycleIdle) {
        m_errors.setCycleText(CodeReading::nextCycleText(m_errors.cycleText()));
        m_view.clearMemo();
    }
    // Hex/dec display comes first; codes are checked only when it is off and a terminator has been
    // typed.
    if (m_reception.hexDecTicked()) {
        for (const QString &line : HexDecLines(address, data))
            m_view.addMemoLine(line);
    } else if (!m_reception.terminatorText().isEmpty()) {
        codeCheck(address, data);
    } else {
        m_view.addMemoLine(ReceivedLine(address, data));
    }
}

void MessageHandler::codeCheck(const QString &address, const QByteArray &data)
{
    // The lines of one read are shown together: a reader that sends codes
    // faster than they are drawn delivers thousands in one read.
    QStringList lines;
    const int before = m_view.memoLineCount();
    // The memo's last line is the starting point for the interval shown on the first code of this
    // read.
    QString previous = before >= 1 ? m_view.memoLine(before - 1) : QString();
    for (const char c : data) {
        // Until a terminator is set every byte is buffered and no code line is made.
        if (!m_state.TerminatorChar || c != *m_state.TerminatorChar) {
            TerminalBytes::appendBounded(m_state.CodeBuffer, c);
            continue;
        }
        const QDateTime now = m_clock.now();
        const QString code = Cp1252::toUnicode(m_state.CodeBuffer);
        const QString valid = m_errors.validCodeText();
        // The first code after the awaiting marker becomes the valid code and joins the known
        // list; later unknown codes go to the error list, and nothing is checked while the valid
        // text is empty.
        if (valid == CodeReading::kAwaiting) {
            m_errors.setValidCodeText(code);
            m_session.KnownCodes.append(code);
        } else if (!valid.isEmpty() && !CodeReading::isKnown(m_session.KnownCodes, code)) {
            m_errors.addErrorEntry(CodeReading::errorEntry(now, code));
        }
        // The interval since the line before is worked out before the line is
        // added, so each code costs one memo append rather than an append
        // and a rewrite.
        const int lineCount = before + int(lines.size());
        // The line is made from the buffered code with its terminator appended.
        const QString line = CodeReading::codeLine(now, address, lineCount, m_state.CodeBuffer + c);
        const std::optional<QString> timed =
            lineCount >= 1 ? CodeReading::withElapsed(previous, line) : std::nullopt;
        previous = timed.value_or(line);
        lines.append(previous);
        m_state.CodeBuffer.clear();
    }
    // Bytes after the last terminator stay in CodeBuffer and lead the next read's first code.
    m_view.addMemoLines(lines);
}

EchoOptions MessageHandler::echoOptions() const
{
    EchoOptions options;
    options.protocol = m_view.protocolModeTicked();
    options.sendCrLfNames = m_reception.sendCrLfTicked();
    options.sendEsc = m_reception.sendEscTicked();
    options.autoTestWifi = m_reception.autoTestWifiTicked();
    options.printPortLetter = printPortLetter();
    return options;
}

QByteArray MessageHandler::printPortLetter() const
{
    return Cp1252::fromUnicode(m_session.PrintPortLetter);
}

void MessageHandler::cbRecebeClick()
{
    const bool ticked = m_reception.receiveTicked();
    m_reception.setTerminatorShown(ticked);
    const QString text = m_reception.terminatorText();
    // Unticking or an empty terminator hides the error panel but leaves TerminatorChar as it was.
    if (!ticked || text.isEmpty()) {
        m_reception.setErrorPanelShown(false);
        return;
    }
    // Unreadable terminator text keeps the old character, yet the error panel is still shown.
    if (const auto terminator = CodeReading::terminatorFrom(text))
        m_state.TerminatorChar = terminator;
    m_reception.setErrorPanelShown(true);
}

void MessageHandler::edTerminadorChange()
{
    const QString text = m_reception.terminatorText();
    if (text.isEmpty()) {
        m_reception.setErrorPanelShown(false);
        return;
    }
    const auto terminator = CodeReading::terminatorFrom(text);
    // Unreadable text changes nothing, the panel included.
    if (!terminator)
        return;
    m_state.TerminatorChar = terminator;
    // A new valid terminator starts the memo over.
    m_view.clearMemo();
    m_reception.setErrorPanelShown(true);
}
