/*
 * Builds each terminal command as a byte string from a few blocks: the ESC prefix, the port
 * selection, the open and close sequences that form the port envelope, and the STX letter ETX
 * protocol frame. Mode-dependent builders choose the framed or plain form. Nothing here keeps
 * state or sends.
 */
#include "peripherals/commands.h"

#include "platform/control_bytes.h"
#include "platform/cp1252.h"
#include "platform/delphi_format.h"
#include "server/key_echo.h"

namespace Commands {

namespace {

using namespace ControlBytes;
const QByteArray kEsc("\x1b");

// Left-pads with zeros and never cuts: padded(7, 2) is "07", while a value longer than the width
// keeps all its digits, so padded(1500, 3) is "1500".
QByteArray padded(qint64 value, int digits)
{
    return QByteArray::number(value).rightJustified(digits, '0');
}

} // namespace

QByteArray portSelect(const QByteArray &letter)
{
    return kEsc + "[?24" + letter;
}

QByteArray portOpen()
{
    return kEsc + "[5i";
}

QByteArray portClose()
{
    return kEsc + "[4i";
}

QByteArray portEnvelope(char letter, const QByteArray &payload)
{
    // The steps run in order: the port is selected, then opened, then the payload follows, then
    // the port is closed.
    return portSelect(QByteArray(1, letter)) + portOpen() + payload + portClose();
}

QByteArray protocolFrame(char letter, const QByteArray &data)
{
    return kStx + QByteArray(1, letter) + data + kEtx;
}

QByteArray displayText(const QByteArray &text, Mode mode)
{
    return mode == Mode::Protocol ? protocolFrame('D', text) : text;
}

QByteArray clearDisplay(Mode mode)
{
    return mode == Mode::Protocol ? protocolFrame('L', {}) : kEsc + "[H" + kEsc + "[J";
}

QByteArray periodicDisplayLine(const QDateTime &now, Mode mode)
{
    // In protocol mode the time is left out and a fixed text is framed.
    if (mode == Mode::Protocol)
        return protocolFrame('D', "Teste de Display ");
    // The double-quoted part of the format is literal text; the result is converted to code page
    // 1252 bytes for the terminal.
    return Cp1252::fromUnicode(
        FormatDateTime(QStringLiteral("dd/mm hh:mm:ss\" - Teste de Display       \""), now));
}

QByteArray output(OutputCode code)
{
    return outputState(quint8(code));
}

QByteArray kitFrame(char toggle, KitWiring wiring, char portLetter)
{
    const QByteArray frame = '[' + QByteArray(1, toggle) + "1234]";
    return wiring == KitWiring::Terminal ? portEnvelope(portLetter, frame) : frame;
}

QByteArray periodicSerialWrite(char portLetter)
{
    return portEnvelope(portLetter, "Teste de escrita na serial");
}

QByteArray serialLoopbackStart(char portLetter, const QByteArray &testText)
{
    // Unlike the envelope, this leaves the port open. The text length goes first as three digits,
    // so a 26-byte text is preceded by "026".
    return portSelect(QByteArray(1, portLetter)) + portOpen() + kEsc + "[?24w" +
           padded(testText.size(), 3) + testText;
}

QByteArray serialLoopbackEnd()
{
    return portClose();
}

QByteArray printParallel(const QByteArray &text)
{
    return CountedPortWrite(QByteArray(1, kPortParallel), text);
}

QByteArray printSerial(char portLetter, const QByteArray &text)
{
    return CountedPortWrite(QByteArray(1, portLetter), text);
}

QByteArray protocolPrintFrame(char letter, char c)
{
    return protocolFrame(letter, QByteArray(1, c));
}

QByteArray scaleRequest(char portLetter, Mode mode)
{
    const QByteArray enq(1, kEnq);
    return mode == Mode::Protocol ? protocolFrame(portLetter, enq) : portEnvelope(portLetter, enq);
}

QByteArray outputState(quint8 state)
{
    return portEnvelope(kPortOutputs, QByteArray(1, char(state)));
}

QByteArray biometric(BiometricCode code)
{
    // The code byte is followed by a zero byte inside the envelope of the biometric port.
    return portEnvelope(kPortBiometric, QByteArray(1, char(code)) + QByteArray(1, '\0'));
}

QByteArray displayModel4x16()
{
    return kEsc + "[6m";
}

QByteArray displayModel8x20()
{
    return kEsc + "[26m";
}

QByteArray inverseVideo(bool on)
{
    return kEsc + (on ? "[7m" : "[27m");
}

QByteArray cursorOff(bool off)
{
    return kEsc + (off ? "[1m" : "[21m");
}

QByteArray graphicImage(const QByteArray &image)
{
    // The length goes as four digits, so 1024 bytes are announced as "1024".
    return portSelect(QByteArray(1, kPortGraphic)) + kEsc + "[25m" + portOpen() + kEsc + "[?24W" +
           padded(image.size(), 4) + image + portClose();
}

QByteArray cursorPosition(int line, int column)
{
    return kEsc + '[' + padded(line, 2) + ';' + padded(column, 2) + 'H';
}

QByteArray portItemBytes(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    // After the '&' is removed, characters 3 to 7 are kept, which skips the leading three
    // characters and drops whatever follows the next five.
    return kEsc + Cp1252::fromUnicode(text.mid(3, 5).trimmed());
}

} // namespace Commands
