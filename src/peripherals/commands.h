#pragma once
// The bytes of every command the main window's buttons and menus send to a
// terminal, each built in exactly one function, in VT100 form and, where the
// terminal's protocol mode has one, in framed form (STX letter data ETX).
// Nothing here sends; the tests build their command here and hand it to the
// server.

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace Commands {

enum class Mode
{
    Vt100,
    Protocol
};

// Where the relay kit of the periodic kit test is wired.
enum class KitWiring
{
    Terminal,  // a serial port of the terminal: the frame goes inside the port envelope
    Converter, // a serial converter on the network: the frame goes alone
};

// Port letters completing ESC[?24 that are fixed by their command.
inline constexpr char kPortParallel = 'l';
inline constexpr char kPortOutputs = 'c';
inline constexpr char kPortBiometric = 'f';
inline constexpr char kPortGraphic = 'v';

// Code bytes of the output port ("Acionamento"): LED colours and relays.
enum class OutputCode : quint8
{
    Vermelho = 0x0D,
    Verde = 0x0E,
    Amarelo = 0x0B,
    Lilas = 0x07,
    Acende = 0x00,
    Apaga = 0x0F,
};

// Command bytes of the biometric module.
enum class BiometricCode : quint8
{
    Habilita = 0x02,
    Desabilita = 0x03,
    Reset = 0xCC,
    Ler = 0x11,
};

// --- Building blocks ---------------------------------------------------------

// ESC[?24 letter ESC[5i payload ESC[4i: the payload reaches the selected port.
[[nodiscard]] QByteArray portEnvelope(char letter, const QByteArray &payload);
// STX letter data ETX.
[[nodiscard]] QByteArray protocolFrame(char letter, const QByteArray &data);
// ESC[?24 letter: the port selection alone (also what the console's port items insert).
[[nodiscard]] QByteArray portSelect(const QByteArray &letter);
[[nodiscard]] QByteArray portOpen();  // ESC[5i
[[nodiscard]] QByteArray portClose(); // ESC[4i

// --- Display ("Enviar", "Limpar Display", "Teste Display") --------------------

// Text for the display: the console's decoded command or the memo's text.
[[nodiscard]] QByteArray displayText(const QByteArray &text, Mode mode);
// ESC[H ESC[J, or STX "L" ETX.
[[nodiscard]] QByteArray clearDisplay(Mode mode);
// The periodic display line: "dd/mm hh:mm:ss - Teste de Display" padded to 40
// characters, or STX "DTeste de Display " ETX.
[[nodiscard]] QByteArray periodicDisplayLine(const QDateTime &now, Mode mode);

// --- Outputs and the relay kit -------------------------------------------------

// One code byte to the output port; the zero byte of "Acende" is sent like any other.
[[nodiscard]] QByteArray output(OutputCode code);
// "[" toggle "1234]", in the envelope of the given port when the kit is on the terminal.
[[nodiscard]] QByteArray kitFrame(char toggle, KitWiring wiring, char portLetter);

// --- Serial ports ------------------------------------------------------------

// The periodic serial write "Teste de escrita na serial" to the given port.
[[nodiscard]] QByteArray periodicSerialWrite(char portLetter);
// The loop-back start: envelope opened, a counted write of the test text, port
// left open so the terminal's serial input comes back over the connection.
[[nodiscard]] QByteArray serialLoopbackStart(char portLetter, const QByteArray &testText);
[[nodiscard]] QByteArray serialLoopbackEnd();

// --- Printers and scale --------------------------------------------------------

// A counted write of the text to the parallel printer.
[[nodiscard]] QByteArray printParallel(const QByteArray &text);
// A counted write of the text to the serial port of the given letter.
[[nodiscard]] QByteArray printSerial(char portLetter, const QByteArray &text);
// Protocol mode prints one character per frame: STX letter c ETX.
[[nodiscard]] QByteArray protocolPrintFrame(char letter, char c);
// ENQ to the scale on the given port, or STX letter ENQ ETX.
[[nodiscard]] QByteArray scaleRequest(char portLetter, Mode mode);

// --- Biometric module and graphic display -------------------------------------

[[nodiscard]] QByteArray biometric(BiometricCode code);
[[nodiscard]] QByteArray displayModel4x16(); // ESC[6m
[[nodiscard]] QByteArray displayModel8x20(); // ESC[26m
[[nodiscard]] QByteArray inverseVideo(bool on);
[[nodiscard]] QByteArray cursorOff(bool off);
// The 1024 bytes of a 128 x 64 picture to the graphic display.
[[nodiscard]] QByteArray graphicImage(const QByteArray &image);

// --- Console insertions ----------------------------------------------------------

// ESC[line;columnH with both numbers written with at least two digits.
[[nodiscard]] QByteArray cursorPosition(int line, int column);
// The bytes a port item of the console menu inserts, from its caption
// ("ESC[?24h - Serial 1" gives ESC[?24h): an accelerator '&' removed, the
// leading "ESC" dropped, the next five characters kept and trimmed.
[[nodiscard]] QByteArray portItemBytes(const QString &caption);

} // namespace Commands
