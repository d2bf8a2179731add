/*
 * Checks each byte builder the main window uses against hex written out by hand, in one
 * parameterised table whose builders run when the table is instantiated. Two further tests cover
 * the loop-back start and the periodic display line. Expected hex is uppercase with single blanks,
 * and the built bytes are converted the same way, so a mismatch points at the exact byte. Many
 * VT100 commands share one envelope: ESC[?24 plus a port letter, ESC[5i, the payload, then ESC[4i.
 * Protocol mode instead wraps a letter and the payload between 02 and 03.
 */
#include "peripherals/commands.h"

#include <gtest/gtest.h>

namespace {

using namespace Commands;

// One row per command the main window sends: the bytes built, against the
// bytes written out by hand in hex.
struct CommandCase
{
    const char *name;
    QByteArray built;
    const char *expectedHex; // bytes separated by blanks
};

void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandBytes : public ::testing::TestWithParam<CommandCase>
{
};

// Hex on both sides makes a failing byte visible, and toUpper matches the table's uppercase.
TEST_P(CommandBytes, AreExactlyTheTerminalsCommand)
{
    const CommandCase &c = GetParam();
    EXPECT_EQ(c.built.toHex(' ').toUpper(), QByteArray(c.expectedHex));
}

// 7 December, 14:05:09.
const QDateTime kTick(QDate(2023, 12, 7), QTime(14, 5, 9));
// Sent unchanged in both modes, CR LF pairs included.
const QByteArray kTwoLines("AB\r\nC\r\n");
// 1024 bytes is one full 128 by 64 display at one bit per pixel.
const QByteArray kImage(1024, '\x55');

// The 25-byte header ends in ESC[?24W and the length 1024 as four ASCII digits. The image and the
// closing ESC[4i follow, joined by concatenation rather than typed out.
QByteArray imageCommandHex()
{
    return "1B 5B 3F 32 34 76 1B 5B 32 35 6D 1B 5B 35 69 1B 5B 3F 32 34 57 31 30 32 34 " +
           kImage.toHex(' ').toUpper() + " 1B 5B 34 69";
}
// Initialised at namespace scope after kImage, which is defined earlier in this file and so is
// ready first.
const QByteArray kImageHex = imageCommandHex();

// Lengths are ASCII digits: printParallel's four payload bytes give "004" (30 30 34), and
// printSerial's one byte gives "001". The loop-back case keeps only its 19 header bytes: 6 for
// ESC[?24h, 4 for ESC[5i, 6 for ESC[?24w and 3 for "418". cursorPosition pads numbers under 10 to
// two digits and keeps 123 whole. portItemBytes keeps the part before the first blank, with ESC as
// 1B and an '&' ignored.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, CommandBytes,
    ::testing::Values(
        // "Enviar" with console text or memo text.
        CommandCase{"consoleTextVt100", displayText("\x1b[H", Mode::Vt100), "1B 5B 48"},
        CommandCase{"consoleTextProtocol", displayText("\x1b[H", Mode::Protocol),
                    "02 44 1B 5B 48 03"},
        CommandCase{"memoTextVt100", displayText(kTwoLines, Mode::Vt100), "41 42 0D 0A 43 0D 0A"},
        CommandCase{"memoTextProtocol", displayText(kTwoLines, Mode::Protocol),
                    "02 44 41 42 0D 0A 43 0D 0A 03"},
        CommandCase{"emptyMemoLine", displayText("TESTE DE DISPLAY\r\n", Mode::Vt100),
                    "54 45 53 54 45 20 44 45 20 44 49 53 50 4C 41 59 0D 0A"},
        // "Enviar" with "Balança".
        CommandCase{"scaleSerial1", scaleRequest('h', Mode::Vt100),
                    "1B 5B 3F 32 34 68 1B 5B 35 69 05 1B 5B 34 69"},
        CommandCase{"scaleProtocolSerial0", scaleRequest('R', Mode::Protocol), "02 52 05 03"},
        // "Limpar Display".
        CommandCase{"clearVt100", clearDisplay(Mode::Vt100), "1B 5B 48 1B 5B 4A"},
        CommandCase{"clearProtocol", clearDisplay(Mode::Protocol), "02 4C 03"},
        // "Teste Display" (periodic).
        CommandCase{"periodicLineVt100", periodicDisplayLine(kTick, Mode::Vt100),
                    "30 37 2F 31 32 20 31 34 3A 30 35 3A 30 39 20 2D 20 54 65 73 74 65 20 64 "
                    "65 20 44 69 73 70 6C 61 79 20 20 20 20 20 20 20"},
        CommandCase{"periodicLineProtocol", periodicDisplayLine(kTick, Mode::Protocol),
                    "02 44 54 65 73 74 65 20 64 65 20 44 69 73 70 6C 61 79 20 03"},
        // "Teste Serial" (periodic).
        CommandCase{"periodicSerialPort1", periodicSerialWrite('h'),
                    "1B 5B 3F 32 34 68 1B 5B 35 69 54 65 73 74 65 20 64 65 20 65 73 63 72 69 "
                    "74 61 20 6E 61 20 73 65 72 69 61 6C 1B 5B 34 69"},
        // "Kit Acionamento" (periodic).
        CommandCase{"kitOnTerminalL", kitFrame('L', KitWiring::Terminal, 'h'),
                    "1B 5B 3F 32 34 68 1B 5B 35 69 5B 4C 31 32 33 34 5D 1B 5B 34 69"},
        CommandCase{"kitOnTerminalSerial0D", kitFrame('D', KitWiring::Terminal, 'r'),
                    "1B 5B 3F 32 34 72 1B 5B 35 69 5B 44 31 32 33 34 5D 1B 5B 34 69"},
        CommandCase{"kitOnConverterL", kitFrame('L', KitWiring::Converter, 'h'),
                    "5B 4C 31 32 33 34 5D"},
        CommandCase{"kitOnConverterD", kitFrame('D', KitWiring::Converter, 'h'),
                    "5B 44 31 32 33 34 5D"},
        // The six output buttons.
        CommandCase{"vermelho", output(OutputCode::Vermelho),
                    "1B 5B 3F 32 34 63 1B 5B 35 69 0D 1B 5B 34 69"},
        CommandCase{"verde", output(OutputCode::Verde),
                    "1B 5B 3F 32 34 63 1B 5B 35 69 0E 1B 5B 34 69"},
        CommandCase{"amarelo", output(OutputCode::Amarelo),
                    "1B 5B 3F 32 34 63 1B 5B 35 69 0B 1B 5B 34 69"},
        CommandCase{"lilas", output(OutputCode::Lilas),
                    "1B 5B 3F 32 34 63 1B 5B 35 69 07 1B 5B 34 69"},
        CommandCase{"acendeZeroByte", output(OutputCode::Acende),
                    "1B 5B 3F 32 34 63 1B 5B 35 69 00 1B 5B 34 69"},
        CommandCase{"apaga", output(OutputCode::Apaga),
                    "1B 5B 3F 32 34 63 1B 5B 35 69 0F 1B 5B 34 69"},
        // "Imprime Paralela" and "Imprimir Serial".
        CommandCase{"printParallel", printParallel("OK\r\n"),
                    "1B 5B 3F 32 34 6C 1B 5B 35 69 1B 5B 3F 32 34 77 30 30 34 4F 4B 0D 0A 1B "
                    "5B 34 69"},
        CommandCase{"printParallelProtocolChar", protocolPrintFrame('P', 'A'), "02 50 41 03"},
        CommandCase{"printSerial0", printSerial('r', "X"),
                    "1B 5B 3F 32 34 72 1B 5B 35 69 1B 5B 3F 32 34 77 30 30 31 58 1B 5B 34 69"},
        CommandCase{"printSerialProtocolChar", protocolPrintFrame('S', 'z'), "02 53 7A 03"},
        // Serial loop-back start and end.
        CommandCase{"loopbackStart", serialLoopbackStart('h', QByteArray(418, 'a')).left(19),
                    "1B 5B 3F 32 34 68 1B 5B 35 69 1B 5B 3F 32 34 77 34 31 38"},
        CommandCase{"loopbackEnd", serialLoopbackEnd(), "1B 5B 34 69"},
        // Tab "Biometrico".
        CommandCase{"biometricHabilita", biometric(BiometricCode::Habilita),
                    "1B 5B 3F 32 34 66 1B 5B 35 69 02 00 1B 5B 34 69"},
        CommandCase{"biometricDesabilita", biometric(BiometricCode::Desabilita),
                    "1B 5B 3F 32 34 66 1B 5B 35 69 03 00 1B 5B 34 69"},
        CommandCase{"biometricReset", biometric(BiometricCode::Reset),
                    "1B 5B 3F 32 34 66 1B 5B 35 69 CC 00 1B 5B 34 69"},
        CommandCase{"biometricLer", biometric(BiometricCode::Ler),
                    "1B 5B 3F 32 34 66 1B 5B 35 69 11 00 1B 5B 34 69"},
        // Tab "Grafico".
        CommandCase{"model4x16", displayModel4x16(), "1B 5B 36 6D"},
        CommandCase{"model8x20", displayModel8x20(), "1B 5B 32 36 6D"},
        CommandCase{"inverte", inverseVideo(true), "1B 5B 37 6D"},
        CommandCase{"normal", inverseVideo(false), "1B 5B 32 37 6D"},
        CommandCase{"cursorOffTicked", cursorOff(true), "1B 5B 31 6D"},
        CommandCase{"cursorOffUnticked", cursorOff(false), "1B 5B 32 31 6D"},
        CommandCase{"graphicImage", graphicImage(kImage), kImageHex.constData()},
        // Console insertions.
        CommandCase{"cursorPosition2x10", cursorPosition(2, 10), "1B 5B 30 32 3B 31 30 48"},
        CommandCase{"cursorPositionWide", cursorPosition(123, 4), "1B 5B 31 32 33 3B 30 34 48"},
        CommandCase{"portItemSerial1", portItemBytes(QStringLiteral("ESC[?24h - Serial 1")),
                    "1B 5B 3F 32 34 68"},
        CommandCase{"portItemSerial0", portItemBytes(QStringLiteral("ESC[?24r - Serial 0")),
                    "1B 5B 3F 32 34 72"},
        CommandCase{"portItemParallel", portItemBytes(QStringLiteral("ESC[?24l - Paralela")),
                    "1B 5B 3F 32 34 6C"},
        CommandCase{"portItemOutputs", portItemBytes(QStringLiteral("ESC[?24c - Acionamento")),
                    "1B 5B 3F 32 34 63"},
        CommandCase{"portItemOthers", portItemBytes(QStringLiteral("ESC[?24  - Outros")),
                    "1B 5B 3F 32 34"},
        CommandCase{"portItemWithAccelerator",
                    portItemBytes(QStringLiteral("&ESC[?24h - Serial 1")), "1B 5B 3F 32 34 68"}),
    [](const auto &info) { return std::string(info.param.name); });

// The start frame is the 19-byte header followed by every text byte, with no ESC[4i, so the port
// stays open until serialLoopbackEnd.
TEST(CommandsTest, LoopbackStartCarriesTheWholeTextAndLeavesThePortOpen)
{
    const QByteArray text(418, 'a');
    const QByteArray start = serialLoopbackStart('r', text);
    EXPECT_EQ(start.size(), 19 + 418);
    EXPECT_TRUE(start.endsWith(text));
    EXPECT_FALSE(start.contains("\x1b[4i"));
}

// At both extreme times every field keeps two digits, so the line stays 40 bytes. That is 14 for
// the time stamp, 3 for " - ", 16 for the text and 7 blanks.
TEST(CommandsTest, PeriodicDisplayLineIsFortyCharactersAtAnyTime)
{
    for (const QDateTime &t : {QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0)),
                               QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))}) {
        const QByteArray line = periodicDisplayLine(t, Mode::Vt100);
        EXPECT_EQ(line.size(), 40) << line.constData();
        EXPECT_TRUE(line.endsWith(" - Teste de Display       "));
    }
}

} // namespace
