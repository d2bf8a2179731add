/*
 * Turns received bytes into the list of sends back to the terminal. For each chunk, KeyEcho
 * chooses between protocol framing, which makes one STX letter data ETX frame per byte and keeps
 * no state, and the VT100 echo. The VT100 echo keeps EchoState across calls, so a "*"…"&" block
 * split over several reads still goes out as one CountedPortWrite. PrintPortEcho builds the single
 * frame that copies a chunk to the print port.
 */
#include "server/key_echo.h"

#include "server/terminal_bytes.h"

using namespace TerminalBytes;

namespace {

const QByteArray kClearDisplay = "\x1b[H\x1b[J";
const QByteArray kPortPassThrough = "\x1b[?24h";

QByteArray frame(const QByteArray &letterAndData)
{
    return kStx + letterAndData + kEtx;
}

QByteArray threeDigits(qsizetype n)
{
    // The count is zero-padded, so 5 gives "005". Payloads of 1000 bytes or more give four digits,
    // because rightJustified does not truncate here.
    return QByteArray::number(n).rightJustified(3, '0');
}

QList<QByteArray> protocolEcho(const QByteArray &data, const EchoOptions &options)
{
    QList<QByteArray> sends;
    // Each byte gets its own frame, so "ab" sends two frames. LF and CR send nothing unless
    // sendCrLfNames is set, and ESC and DEL send the frame "L".
    for (const char b : data) {
        switch (b) {
        case kBs:
            sends.append(frame(QByteArray("D") + kBs));
            break;
        case kLf:
            if (options.sendCrLfNames)
                sends.append(frame("DLF"));
            break;
        case kCr:
            if (options.sendCrLfNames)
                sends.append(frame("DCR"));
            break;
        case kEsc:
        case kDel:
            sends.append(frame("L"));
            break;
        default:
            sends.append(frame(QByteArray("D") + b));
            break;
        }
    }
    return sends;
}

QList<QByteArray> vt100Echo(const QByteArray &data, const EchoOptions &options, EchoState &state)
{
    QList<QByteArray> sends;
    // Looked up once: every ESC or DEL of a flood asking again made the echo
    // quadratic in the chunk's length.
    const bool portPassThrough = data.contains(kPortPassThrough);
    for (const char b : data) {
        const QByteArray byte(1, b);
        // ETX is echoed and clears ScaleRequestPending, and it is never buffered, even inside a
        // block.
        if (b == kEtx) {
            state.ScaleRequestPending = false;
            sends.append(byte);
        } else if (b == kBs) {
            // Inside a block, BS, CR and LF go into the buffer instead of being echoed.
            if (state.PrintBuffering)
                appendBounded(state.PrintBuffer, b);
            else
                sends.append(QByteArray("\x08 \x08"));
        } else if (b == kLf || b == kCr) {
            if (state.PrintBuffering)
                appendBounded(state.PrintBuffer, b);
            else if (options.sendCrLfNames)
                sends.append(b == kLf ? QByteArray("LF") : QByteArray("CR"));
            else
                sends.append(byte);
        } else if (b == kEsc || b == kDel) {
            // A port command typed on the terminal goes back whole, once, and
            // ends the echo of this chunk.
            if (portPassThrough) {
                sends.append(data);
                break;
            }
            // When sendEsc is set, ESC and DEL produce no send at all.
            if (!options.sendEsc)
                sends.append(kClearDisplay);
        } else if (b == '&' && options.autoTestWifi) {
            // '&' is added to the buffer, the buffer goes out as one counted write on
            // printPortLetter, and buffering stops. The buffer is not emptied here, so it is only
            // reset by the next '*'.
            appendBounded(state.PrintBuffer, b);
            sends.append(CountedPortWrite(options.printPortLetter, state.PrintBuffer));
            state.PrintBuffering = false;
        } else if (b == '*' && options.autoTestWifi) {
            // '*' restarts the buffer from scratch. For example, "*12&" sends one counted write of
            // "*12&".
            state.PrintBuffering = true;
            state.PrintBuffer = "*";
        } else if (state.PrintBuffering) {
            appendBounded(state.PrintBuffer, b);
        } else {
            sends.append(byte);
        }
    }
    return sends;
}

} // namespace

QList<QByteArray> KeyEcho(const QByteArray &data, const EchoOptions &options, EchoState &state)
{
    return options.protocol ? protocolEcho(data, options) : vt100Echo(data, options, state);
}

QByteArray CountedPortWrite(const QByteArray &letter, const QByteArray &payload)
{
    return "\x1b[?24" + letter + "\x1b[5i\x1b[?24w" + threeDigits(payload.size()) + payload +
           "\x1b[4i";
}

QByteArray PrintPortEcho(const QByteArray &data, bool protocol, const QByteArray &letter)
{
    // Only the first byte decides. A chunk starting with BS, CR or ESC becomes " CHR(n) " with n
    // in decimal, and its other bytes are dropped. Unlike in ReceivedLine, LF is not treated as a
    // control byte here.
    if (data.isEmpty())
        return {};
    const char first = data.at(0);
    const bool control = first == kBs || first == kCr || first == kEsc;
    if (protocol) {
        if (control)
            return frame(letter + " CHR(" + QByteArray::number(uchar(first)) + ") ");
        return frame(letter + data);
    }
    if (control)
        return "\x1b[?24" + letter + "\x1b[5i CHR(" + QByteArray::number(uchar(first)) +
               ") \x1b[4i";
    return CountedPortWrite(letter, data);
}
