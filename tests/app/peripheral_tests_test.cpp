// The serial loop-back, printer and scale tests of the main window against a
// terminal on loopback, with a socat pty pair standing in for the serial cable.

#include "app/peripheral_test_components.h"
#include "harness/free_port.h"
#include "harness/main_window_fixture.h"
#include "harness/pty_cable.h"
#include "peripherals/loopback_check.h"
#include "peripherals/serial_loopback.h"
#include "platform/serial_port.h"
#include "server/message_handler.h"
#include "server/terminal_server.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

// Builds the exact bytes the terminal should receive for one counted write: a fixed prefix, the
// caller's letter, a middle sequence, the data length padded to three digits, the data, then a
// fixed trailer. For example, 87 bytes of data give the count "087", and 4 bytes give "004".
// rightJustified does not truncate, so these tests only pass data of at most 999 bytes.
QByteArray countedWrite(char letter, const QByteArray &data)
{
    return QByteArray("\x1b[?24") + letter + "\x1b[5i\x1b[?24w" +
           QByteArray::number(data.size()).rightJustified(3, '0') + data + "\x1b[4i";
}

// A print file of 50 lines of 50 bytes: 2500 bytes, three writes per copy.
QByteArray pageOf50Lines()
{
    // Each line is its index padded on the left with dots to 48 characters, plus CR LF, so every
    // line is 50 bytes. At 999 bytes per write, one copy splits into 999 + 999 + 502 bytes.
    QByteArray content;
    for (int i = 0; i < 50; ++i)
        content += QByteArray::number(i).rightJustified(48, '.') + "\r\n";
    return content;
}

// Returns true only if the file opened and every byte of content was written, so a short write
// also fails the caller's ASSERT.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The explicit length of 5 keeps the embedded zero bytes; built from the literal alone, the array
// would stop at the first zero. The tests treat kAck as letting the next character go out.
const QByteArray kAck("\x02\x1b\x01\x00\x00", 5);
// Differs from kAck only in its third byte; the tests treat it as a refusal that makes the same
// character be offered again.
const QByteArray kRefusal("\x02\x1b\x02\x00\x00", 5);

// Fixture that starts the main window's server on a free TCP port and connects one loopback client
// as the selected terminal. Each test then starts with an empty receive buffer and an empty memo.
class PeripheralRoad : public MainWindowTest
{
protected:
    // If any ASSERT here fails, only SetUp is left early; derived SetUps check HasFatalFailure
    // before touching the window or the terminal.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A zero port means no free port was found, and the server could not listen on it.
        port = FreeTcpPort();
        ASSERT_NE(port, 0);
        open();
        named<QLineEdit>("VPorta")->setText(QString::number(port));
        named<QPushButton>("BtIniciar")->click();
        ASSERT_TRUE(core->server().isListening());
        terminal = std::make_unique<LoopbackClient>(QStringLiteral("127.0.0.5"));
        ASSERT_TRUE(terminal->connectTo(port));
        // Waits for both the selection and the first bytes from the server, so the clear below
        // does not race the greeting.
        ASSERT_TRUE(waitUntil([&] {
            return core->server().SelectedTerminal() == QLatin1String("127.0.0.5") &&
                   !terminal->received().isEmpty();
        }));
        // The greeting is not what these tests look at.
        waitUntil([] { return false; }, 150);
        // Clearing after a plain 150 ms pump of the event loop (the predicate is never true) means
        // later comparisons see only what the test itself caused.
        terminal->clearReceived();
        memo()->clear();
    }

    // The terminal side of the TCP connection; tests send bytes from it and read what the server
    // wrote to it.
    std::unique_ptr<LoopbackClient> terminal;
};

TEST_F(PeripheralRoad, EmptyMemoPrintsTheParallelDefaultPageInOneWrite)
{
    // With the memo cleared in SetUp, the parallel print falls back to a default page. It is
    // written into the memo and sent as one counted write with letter 'l'.
    named<QPushButton>("btImpPar")->click();
    const QByteArray page = "ALTO - TESTE DE IMPRESSAO PARALELA\r\nbaixa - teste de impressao "
                            "Paralela\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_EQ(memoLines().first(), "ALTO - TESTE DE IMPRESSAO PARALELA");
    // The trailer of a counted write arrives last, so waiting for it means the whole write is in.
    ASSERT_TRUE(terminal->waitForData("\x1b[4i"));
    EXPECT_EQ(terminal->received(), countedWrite('l', page));
    // The default page is 36 + 37 bytes of two text lines plus seven CR LF pairs, which totals 87
    // and gives the count "087".
    EXPECT_TRUE(terminal->received().contains("\x1b[?24w087"));
}

TEST_F(PeripheralRoad, SerialPrintOfABGoesToSerialOneByteForByte)
{
    memo()->setPlainText(QStringLiteral("AB"));
    named<QPushButton>("btImpSer")->click();
    ASSERT_TRUE(terminal->waitForData("\x1b[4i"));
    // Compared as upper-case spaced hex so that a mismatch prints readable bytes.
    EXPECT_EQ(terminal->received().toHex(' ').toUpper(),
              QByteArray("1B 5B 3F 32 34 68 1B 5B 35 69 1B 5B 3F 32 34 77 30 30 34 41 42 0D 0A "
                         "1B 5B 34 69"));
}

TEST_F(PeripheralRoad, SerialPrintWithConsoleTextSendsTheDecodedCommandOnly)
{
    // The console text "<27>[H" is decoded so that <27> becomes the single byte 27. Only that
    // command is sent, with letter 'h', and the combo box is emptied afterwards.
    named<QComboBox>("cbComando")->setEditText(QStringLiteral("<27>[H"));
    named<QPushButton>("btImpSer")->click();
    ASSERT_TRUE(terminal->waitForData("\x1b[4i"));
    EXPECT_EQ(terminal->received(), countedWrite('h', "\x1b[H"));
    EXPECT_TRUE(named<QComboBox>("cbComando")->currentText().isEmpty());
}

TEST_F(PeripheralRoad, SerialPrintOfALongConsoleCommandGoesInWritesOf999)
{
    // Repeating the digits 0 to 9 until 1200 bytes gives a command longer than one counted write
    // can carry.
    QByteArray command;
    for (int i = 0; command.size() < 1200; ++i)
        command += QByteArray::number(i % 10);
    named<QComboBox>("cbComando")->setEditText(QString::fromLatin1(command));
    named<QPushButton>("btImpSer")->click();
    // A command of 1200 bytes splits into 999 bytes and 201 bytes, so the second write carries the
    // count "201".
    const QByteArray expected =
        countedWrite('h', command.left(999)) + countedWrite('h', command.mid(999));
    // The total byte count is the signal that both writes arrived, before the exact comparison.
    ASSERT_TRUE(waitUntil([&] { return terminal->received().size() >= expected.size(); }));
    EXPECT_EQ(terminal->received(), expected);
    EXPECT_TRUE(terminal->received().contains("\x1b[?24w201"));
}

TEST_F(PeripheralRoad, AFileOfTwoCopiesGoesIn999And999And502PerCopy)
{
    const QByteArray content = pageOf50Lines();
    const QString path = folders.program + QStringLiteral("pagina.txt");
    ASSERT_TRUE(writeFile(path, content));

    // The queued answer plays the part of the user choosing this file in the open dialog.
    prompts.fileAnswers.enqueue(path);
    named<QPushButton>("btCarrega")->click();
    ASSERT_FALSE(prompts.shown.isEmpty());
    // The dialog is given a filter text with .txt first and then all files.
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Arquivo[txt]|*.txt|Todos[*.*]|*.*"));
    // The chosen path is stored in the settings under Arquivo.
    EXPECT_TRUE(settingsText().contains("Arquivo=" + QFile::encodeName(path)));
    EXPECT_EQ(memoLines().size(), 50);

    // Two copies of the 2500-byte file make six counted writes, three per copy.
    named<QLineEdit>("edCopia")->setText(QStringLiteral("2"));
    named<QPushButton>("btImpPar")->click();
    const QByteArray copy = countedWrite('l', content.left(999)) +
                            countedWrite('l', content.mid(999, 999)) +
                            countedWrite('l', content.mid(1998));
    ASSERT_TRUE(waitUntil([&] { return terminal->received().size() >= 2 * copy.size(); }));
    EXPECT_EQ(terminal->received(), copy + copy);
    EXPECT_TRUE(copy.contains("\x1b[?24w502"));
    // Label4 shows the number of the copy being printed, here the second.
    EXPECT_EQ(named<QLabel>("Label4")->text(), QStringLiteral("Cópia...2"));
}

// A file print paces its writes on the event loop: a second press meanwhile
// is ignored, and a window closed in the middle sends nothing more.
struct PrintInterruption
{
    // Also used as the test name suffix by the instantiation below.
    const char *name;
    bool closeWindow; // else a second press of the button
};

// Parameterised by how the print is interrupted after its first write.
class FilePrintPaced : public PeripheralRoad,
                       public ::testing::WithParamInterface<PrintInterruption>
{
};

TEST_P(FilePrintPaced, DuringThePauseBetweenWrites)
{
    const QByteArray content = pageOf50Lines();
    const QString path = folders.program + QStringLiteral("pagina.txt");
    ASSERT_TRUE(writeFile(path, content));
    prompts.fileAnswers.enqueue(path);
    named<QPushButton>("btCarrega")->click();
    named<QLineEdit>("edCopia")->setText(QStringLiteral("2"));

    const QByteArray first = countedWrite('l', content.left(999));
    named<QPushButton>("btImpPar")->click();
    // The first 999-byte write alone is awaited; the rest of the copy is still pending on the
    // event loop.
    ASSERT_TRUE(terminal->waitForData(first));
    if (GetParam().closeWindow) {
        // Destroying the window closes the server's connection. Only the first write may have
        // reached the terminal.
        window.reset();
        ASSERT_TRUE(terminal->waitForDisconnect());
        EXPECT_EQ(terminal->received(), first);
        return;
    }
    // A second press while the first print is pacing its writes must not start another print.
    named<QPushButton>("btImpPar")->click();
    const QByteArray copy =
        first + countedWrite('l', content.mid(999, 999)) + countedWrite('l', content.mid(1998));
    ASSERT_TRUE(waitUntil([&] { return terminal->received().size() >= 2 * copy.size(); }));
    // An extra 300 ms catches any late writes that a second print would have added.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(terminal->received(), copy + copy) << "one print, not two interleaved";
}

// The name generator turns each parameter's name into the test name, for example secondPress.
INSTANTIATE_TEST_SUITE_P(Interruptions, FilePrintPaced,
                         ::testing::Values(PrintInterruption{"secondPress", false},
                                           PrintInterruption{"windowClosed", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The file exists when loaded and is removed before printing, so the print itself finds it gone.
TEST_F(PeripheralRoad, AMissingPrintFileIsReportedAndNothingIsSent)
{
    const QString path = folders.program + QStringLiteral("gone.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x\r\n");
    }
    prompts.fileAnswers.enqueue(path);
    named<QPushButton>("btCarrega")->click();
    QFile::remove(path);
    // Cleared so that the open dialog from loading does not count, and only the error prompt
    // remains.
    prompts.shown.clear();
    named<QPushButton>("btImpPar")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              QStringLiteral("Não foi possivel abrir o arquivo!\r") + path);
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(terminal->received().isEmpty());
}

TEST_F(PeripheralRoad, TheOpenDialogStartsAtTheStoredFileOrInTheProgramFolder)
{
    // The first start stored "C:\\", which is no file here.
    prompts.fileAnswers.enqueue(std::nullopt);
    named<QPushButton>("btCarrega")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    // A stored path that is not an existing file makes the dialog start in the program folder.
    EXPECT_EQ(prompts.shown.last().initialText, folders.program);

    const QString path = folders.program + QStringLiteral("etiqueta.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("E1\r\n");
    }
    prompts.fileAnswers.enqueue(path);
    // Loading etiqueta.txt stores it; the next, cancelled, dialog then starts at that stored file.
    named<QPushButton>("btCarrega")->click();
    prompts.fileAnswers.enqueue(std::nullopt);
    named<QPushButton>("btCarrega")->click();
    EXPECT_EQ(prompts.shown.last().initialText, path);

    // Cancelled: the stored file is still the one printed.
    named<QPushButton>("btImpPar")->click();
    ASSERT_TRUE(terminal->waitForData("\x1b[4i"));
    // The four-byte file goes out in one counted write with letter 'l'.
    EXPECT_EQ(terminal->received(), countedWrite('l', "E1\r\n"));
}

// Fixture for protocol mode. It ticks cbProtocolo, lets any traffic from the switch pass and
// clears it, then starts a parallel print of the memo text "AB".
class ProtocolPrint : public PeripheralRoad
{
protected:
    void SetUp() override
    {
        PeripheralRoad::SetUp();
        // A failed base SetUp leaves no connected terminal to use, so setup stops here.
        if (HasFatalFailure())
            return;
        named<QCheckBox>("cbProtocolo")->click();
        waitUntil([] { return false; }, 100);
        terminal->clearReceived();
        memo()->setPlainText(QStringLiteral("AB"));
        named<QPushButton>("btImpPar")->click();
    }
    // The core's peripheral timer, which drives the character queue; tests read its interval and
    // whether it is still active.
    QTimer *timer() { return &core->tmPeriferico(); }
};

TEST_F(ProtocolPrint, EachCharacterWaitsForTheAcknowledgementOfTheLast)
{
    // In this mode each character goes out alone, framed by a leading byte, the letter P, the
    // character and a trailing byte.
    ASSERT_TRUE(terminal->waitForData("\x02PA\x03"));
    // During 200 ms without an acknowledgement, B must not follow A.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(terminal->received(), "\x02PA\x03");
    // While a print waits on acknowledgements, the timer runs at a 10 ms interval.
    EXPECT_EQ(timer()->interval(), 10);

    terminal->clearReceived();
    terminal->send(kAck);
    ASSERT_TRUE(terminal->waitForData("\x02PB\x03"));
    EXPECT_EQ(terminal->received(), "\x02PB\x03");
}

TEST_F(ProtocolPrint, MemoTextABPrintsExactlyAThenB)
{
    ASSERT_TRUE(terminal->waitForData("\x02PA\x03"));
    terminal->send(kAck);
    ASSERT_TRUE(terminal->waitForData("\x02PB\x03"));
    terminal->send(kAck);
    // No line end follows the memo's last line: the queue is done after B.
    ASSERT_TRUE(waitUntil([&] { return !timer()->isActive(); }));
    EXPECT_EQ(terminal->received(), QByteArray("\x02PA\x03\x02PB\x03"));
}

TEST_F(ProtocolPrint, ARefusingPrinterEndsWithTheTimeoutLine)
{
    ASSERT_TRUE(terminal->waitForData("\x02PA\x03"));
    terminal->clearReceived();
    terminal->send(kRefusal);
    // The refused character is offered again.
    ASSERT_TRUE(terminal->waitForData("\x02PA\x03"));
    // Moving the test clock ahead by 9001 ms makes the refusal that follows end the print with the
    // timeout line instead of another retry.
    clock.advance(9001);
    terminal->send(kRefusal);
    ASSERT_TRUE(waitUntil([&] { return memo()->toPlainText().startsWith("Timeout> "); }));
    EXPECT_TRUE(memo()->toPlainText().endsWith(" - Falha na escrita..."));
    EXPECT_TRUE(waitUntil([&] { return !timer()->isActive(); }));
    // Once the print has ended, the timer is back at a 1000 ms interval.
    EXPECT_EQ(timer()->interval(), 1000);
}

TEST_F(ProtocolPrint, ASilentPrinterEndsWithTheTimeoutLine)
{
    ASSERT_TRUE(terminal->waitForData("\x02PA\x03"));
    waitUntil([] { return false; }, 100);
    // 100 ms of silence is not yet a timeout.
    EXPECT_FALSE(memo()->toPlainText().startsWith("Timeout> "));
    // No reply is sent at all: the advanced clock alone, seen on a timer tick, ends the print.
    clock.advance(9001);
    ASSERT_TRUE(waitUntil([&] { return memo()->toPlainText().startsWith("Timeout> "); }));
    EXPECT_TRUE(waitUntil([&] { return !timer()->isActive(); }));
    // Nothing after A was sent, since A was never acknowledged.
    EXPECT_EQ(terminal->received(), "\x02PA\x03");
}

TEST_F(PeripheralRoad, ProtocolPrintOfAFileQueuesEveryCopyOnSerialZero)
{
    const QString path = folders.program + QStringLiteral("curto.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("xy");
    }
    prompts.fileAnswers.enqueue(path);
    named<QPushButton>("btCarrega")->click();
    named<QLineEdit>("edCopia")->setText(QStringLiteral("2"));
    // Protocol mode together with cbCOM0 sends frames with the letter R instead of P, as the loop
    // below expects.
    named<QCheckBox>("cbProtocolo")->click();
    named<QCheckBox>("cbCOM0")->click();
    waitUntil([] { return false; }, 100);
    terminal->clearReceived();
    named<QPushButton>("btImpSer")->click();
    // "xy" gains its line end; each copy goes through the queue, one
    // acknowledged character at a time.
    const QByteArray text = "xy\r\nxy\r\n";
    QByteArray expected;
    // Iterating the QByteArray yields its eight bytes, not a terminating zero. Each frame is
    // awaited and then acknowledged before the next is expected.
    for (const char c : text) {
        const QByteArray frame = QByteArray("\x02R") + c + "\x03";
        ASSERT_TRUE(waitUntil([&] { return terminal->received().endsWith(frame); }))
            << terminal->received().toHex(' ').toStdString();
        expected += frame;
        terminal->send(kAck);
    }
    EXPECT_EQ(terminal->received(), expected);
    // The timer stops once both copies have drained from the queue.
    EXPECT_TRUE(waitUntil([&] {
        return !core->tmPeriferico().isActive();
    }));
}

// A mistyped copies count is refused in both modes before anything is queued:
// in VT100 mode it would queue gigabytes of port writes on the connection.
class TooManyCopies : public PeripheralRoad, public ::testing::WithParamInterface<bool>
{
};

// The parameter ticks cbProtocolo when true, so the same refusal is checked in both printer modes.
TEST_P(TooManyCopies, AreRefusedAndNothingIsSent)
{
    const QString path = folders.program + QStringLiteral("grande.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1000 bytes times 99999999 copies is far more than the print queue accepts.
        file.write(QByteArray(1000, 'g'));
    }
    prompts.fileAnswers.enqueue(path);
    named<QPushButton>("btCarrega")->click();
    named<QLineEdit>("edCopia")->setText(QStringLiteral("99999999"));
    if (GetParam())
        named<QCheckBox>("cbProtocolo")->click();
    waitUntil([] { return false; }, 100);
    terminal->clearReceived();
    // Cleared so that only the refusal prompt is counted.
    prompts.shown.clear();
    named<QPushButton>("btImpPar")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              QStringLiteral("Texto grande demais para a fila de impressão."));
    EXPECT_EQ(prompts.shown.first().caption, QStringLiteral("Erro"));
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(terminal->received().isEmpty());
    // Label4 keeps its plain text, without a copy number, because no copy started.
    EXPECT_EQ(named<QLabel>("Label4")->text(), QStringLiteral("Cópia")) << "no copy started";
}

// Test names are Protocol or Vt100 after the parameter.
INSTANTIATE_TEST_SUITE_P(PrinterModes, TooManyCopies, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Protocol" : "Vt100"; });

TEST_F(PeripheralRoad, TerminalEnterPrintsTheInstructionsOnTheParallelPort)
{
    // Ticking cbImprimeP writes the instructions into the memo. They are also the text that the
    // terminal's Enter prints.
    named<QCheckBox>("cbImprimeP")->click();
    EXPECT_EQ(memoLines(), (QStringList{"PARA IMPRIMIR NA LPT DO TERMINAL", "",
                                        "  - CLIQUE BOTÃO \"IMPRIMIR PARALELA\"",
                                        "  - OU PRESSIONE ENTER NO TERMINAL"}));
    // A CR from the terminal acts as the Enter key and starts a parallel print of the memo.
    terminal->send("\r");
    ASSERT_TRUE(terminal->waitForData("\x1b[4i"));
    EXPECT_TRUE(terminal->received().startsWith("\x1b[?24l\x1b[5i\x1b[?24w"));
    EXPECT_TRUE(terminal->received().contains("  - OU PRESSIONE ENTER NO TERMINAL\r\n"));
}

TEST_F(PeripheralRoad, ScaleRequestAndTheTerminalsEnterAskingAgain)
{
    // Ticking cbBalanca also ticks cbRecebe and writes the scale instructions into the memo.
    named<QCheckBox>("cbBalanca")->click();
    EXPECT_TRUE(named<QCheckBox>("cbRecebe")->isChecked());
    EXPECT_EQ(memoLines(), (QStringList{"PARA RECEBER O PESO", "", "  - CLIQUE BOTÃO ENVIAR",
                                        "  - OU PRESSIONE ENTER NO TERMINAL"}));
    // The request is the fixed prefix with letter h, the middle sequence, one byte and the
    // trailer, with no count field.
    const QByteArray request("\x1b[?24h\x1b[5i\x05\x1b[4i");
    named<QPushButton>("BtEnvia")->click();
    ASSERT_TRUE(terminal->waitForData(request));
    EXPECT_EQ(terminal->received(), request);

    terminal->clearReceived();
    // The reply ends with byte 3. Its text shows up in the memo, so the reply has been received.
    terminal->send("  1,250 kg\x03");
    ASSERT_TRUE(waitUntil([&] { return memo()->toPlainText().contains("1,250 kg"); }));
    terminal->clearReceived();
    // After a reading, an Enter from the terminal sends the request again.
    terminal->send("\r");
    ASSERT_TRUE(terminal->waitForData(request));

    // Unticking cbBalanca also unticks cbRecebe.
    named<QCheckBox>("cbBalanca")->click();
    EXPECT_FALSE(named<QCheckBox>("cbRecebe")->isChecked());
}

TEST_F(PeripheralRoad, ScaleRequestInProtocolModeOnSerialZero)
{
    named<QCheckBox>("cbProtocolo")->click();
    named<QCheckBox>("cbCOM0")->click();
    waitUntil([] { return false; }, 100);
    terminal->clearReceived();
    named<QCheckBox>("cbBalanca")->click();
    named<QPushButton>("BtEnvia")->click();
    ASSERT_TRUE(terminal->waitForData("\x03"));
    // In protocol mode on serial zero, the request goes out in the same R frame layout used for
    // protocol prints.
    EXPECT_EQ(terminal->received().toHex(' '), QByteArray("02 52 05 03"));
}

// The cable: socat joins the PC's COM7 to the terminal's serial port. The
// terminal writes out of its serial port what a counted write carries, and
// forwards over TCP what comes in, as a terminal with its port left open does;
// it can be told to spoil one byte on the way back.
class SerialLoopbackRoad : public PeripheralRoad
{
protected:
    // The cable is made before the base SetUp, so a machine without it skips the test before any
    // window or server is started.
    void SetUp() override
    {
        QString why;
        if (!m_cable.make(&why))
            GTEST_SKIP() << why.toStdString();
        PeripheralRoad::SetUp();
        if (HasFatalFailure())
            return;
        const QString pc = m_cable.pcEnd();
        const QString cable = m_cable.terminalEnd();
        // These variables map the COM names to the two pty ends, so COM7 opens the PC end and COM8
        // the terminal end.
        qputenv("VARNELO_COM7", QFile::encodeName(pc));
        qputenv("VARNELO_COM8", QFile::encodeName(cable));
        // The terminal's end is opened as COM8 at 9600 with both flags off.
        ASSERT_TRUE(m_terminalPort.open("COM8", {9600, false, false}));
        // Everything arriving at the terminal's port is kept in m_fromPc and forwarded to the
        // server over TCP. The byte whose running index equals m_spoilAt is replaced by '#' on the
        // way.
        QObject::connect(&m_terminalPort, &SerialPort::received, [this] {
            QByteArray bytes = m_terminalPort.readAll();
            m_fromPc += bytes;
            for (char &b : bytes) {
                // m_forwarded counts across every call, so m_spoilAt 74 hits the 75th byte
                // forwarded in total; -1 is never reached.
                if (m_forwarded++ == m_spoilAt)
                    b = '#';
            }
            terminal->send(bytes);
        });
        named<QLineEdit>("edPortaCom")->setText(QStringLiteral("7"));
    }
    // The port is closed and the mappings removed before the base TearDown, so the next test does
    // not inherit them.
    void TearDown() override
    {
        m_terminalPort.close();
        qunsetenv("VARNELO_COM7");
        qunsetenv("VARNELO_COM8");
        PeripheralRoad::TearDown();
    }

    // The terminal writes the counted data of the start frame out of its port.
    void terminalWritesTestText()
    {
        // The text comes over TCP inside a counted write whose count is 418; the terminal then
        // sends it out of its serial port toward COM7.
        const QByteArray text = LoopbackCheck::testText();
        ASSERT_TRUE(terminal->waitForData(text));
        ASSERT_TRUE(terminal->received().startsWith("\x1b[?24h\x1b[5i\x1b[?24w418"));
        ASSERT_TRUE(m_terminalPort.write(text));
    }

    // Runs one whole loop-back: the text goes from the terminal's serial port to the PC, the PC
    // writes it back, and the terminal forwards it over TCP. It ends when the box unticks itself.
    void runLoopback()
    {
        named<QCheckBox>("cbTesteSerial")->click();
        // Ticking the box opens the COM port and locks the port number field while the test runs.
        ASSERT_TRUE(window->peripheralTests().comPort().isOpen());
        EXPECT_FALSE(named<QLineEdit>("edPortaCom")->isEnabled());
        EXPECT_TRUE(memoHas("Escrevendo 418 bytes pela Serial do terminal."));
        terminalWritesTestText();
        ASSERT_TRUE(
            quietAfter([&] { return memoHas("Bytes Recebidos pela Serial do PC:418"); }, 10000));
        ASSERT_TRUE(
            quietAfter([&] { return memoHas("Bytes Recebidos pela Rede TCP-IP:418"); }, 30000))
            << memo()->toPlainText().toStdString();
        ASSERT_TRUE(
            waitUntil([&] { return !named<QCheckBox>("cbTesteSerial")->isChecked(); }, 10000));
    }

    // Must be made before use; SetUp skips the test when it cannot be.
    PtyCable m_cable;
    QtSerialPortDevice m_terminalPort;
    QByteArray m_fromPc; // what the terminal's serial port received
    // Running count of bytes forwarded, compared with m_spoilAt.
    qsizetype m_forwarded = 0;
    // Index of the forwarded byte to replace with '#'; -1 spoils none.
    qsizetype m_spoilAt = -1;
};

TEST_F(SerialLoopbackRoad, PassingLoopback)
{
    runLoopback();
    EXPECT_TRUE(memoHas("Serial funcionando")) << memo()->toPlainText().toStdString();
    EXPECT_TRUE(memoHas("Escrita Serial: 418 bytes"));
    EXPECT_TRUE(memoHas("Leitura Serial: 418 bytes"));
    // A final counted write reaches the terminal after the verdict.
    EXPECT_TRUE(terminal->waitForData("\x1b[4i"));
    // When the test ends, the port is closed and the port number field is unlocked.
    EXPECT_FALSE(window->peripheralTests().comPort().isOpen());
    EXPECT_TRUE(named<QLineEdit>("edPortaCom")->isEnabled());
}

TEST_F(SerialLoopbackRoad, ASpoiledByteFailsWithTheBlockDump)
{
    m_spoilAt = 74;
    runLoopback();
    const QStringList lines = memoLines();
    EXPECT_TRUE(lines.contains("Falha no teste Serial")) << memo()->toPlainText().toStdString();
    // The dump has an Enviado: block and a Recebido: block, each followed by its lines, with
    // Recebido after Enviado.
    const int sent = int(lines.indexOf("Enviado:"));
    const int received = int(lines.indexOf("Recebido:"));
    ASSERT_GE(sent, 0);
    ASSERT_GT(received, sent);
    // The network copy's second block, then the serial copy up to byte 75.
    // The terminal spoiled byte 75 on its way back over the network.
    EXPECT_EQ(lines.at(sent + 1), "Linha:02 -ABCDEFGH-abcde#gh-12345678901234567890");
    EXPECT_EQ(lines.at(received + 1), "Linha:02 -ABCDEFGH-abcdef");
    // A failed verdict turns the memo text red.
    EXPECT_EQ(memo()->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(SerialLoopbackRoad, ChangingTheSpeedWhileTheTestRunsRestartsThePort)
{
    named<QCheckBox>("cbTesteSerial")->click();
    ASSERT_TRUE(window->peripheralTests().comPort().isOpen());
    // Changing the speed while the test runs reopens the port and rewrites the memo with the new
    // setting in seven lines. It also stores the speed and checks the menu entry.
    findNamed<QAction>(window.get(), QStringLiteral("N57600"))->trigger();
    EXPECT_TRUE(window->peripheralTests().comPort().isOpen());
    EXPECT_EQ(memoLines().first(), QStringLiteral("CONFIGURAÇÃO DO TERMINAL: 57600,8,N,1"));
    EXPECT_EQ(memoLines().size(), 7);
    EXPECT_TRUE(settingsText().contains("BaudRate=57600"));
    EXPECT_TRUE(findNamed<QAction>(window.get(), QStringLiteral("N57600"))->isChecked());

    // Typing in the memo goes out of the COM port, not into the memo.
    QTest::keyClicks(memo(), "ok");
    // m_fromPc only grows from the terminal's serial port, so the keys reached COM7 and went down
    // the cable.
    ASSERT_TRUE(waitUntil([&] { return m_fromPc.endsWith("ok"); }));
    EXPECT_FALSE(memo()->toPlainText().contains("ok"));
}

// A COM port whose driver stops taking bytes, as one held by flow control
// that never lets go, or an adapter that hangs.
class StuckPort final : public SerialPort
{
public:
    // Always succeeds, and keeps the name and settings so tests can check how the port was opened.
    bool open(const QString &name, const Settings &settings) override
    {
        openedAs = name;
        opened = settings;
        m_open = true;
        return true;
    }
    // Emits closed only on the first close after an open; closing again does nothing.
    void close() override
    {
        if (!std::exchange(m_open, false))
            return;
        emit closed();
    }
    [[nodiscard]] bool isOpen() const override { return m_open; }
    // Hands over everything that arrived and empties the buffer.
    QByteArray readAll() override { return std::exchange(m_incoming, {}); }
    // Accepts the first takes bytes over the port's whole life, since m_taken is never reset, and
    // refuses every byte after that.
    bool writeByte(char byte) override
    {
        if (m_taken >= takes)
            return false;
        ++m_taken;
        written += byte;
        return true;
    }
    // Stops at the first refused byte; the bytes before it stay in written.
    bool write(const QByteArray &bytes) override
    {
        for (const char b : bytes) {
            if (!writeByte(b))
                return false;
        }
        return true;
    }
    [[nodiscard]] bool cts() const override { return true; }
    [[nodiscard]] QString errorString() const override { return {}; }

    // Acts as bytes coming in from outside the PC: they are queued, then received is emitted.
    void arrive(const QByteArray &bytes)
    {
        m_incoming += bytes;
        emit received();
    }
    // Only emits the signal; cts() keeps returning true.
    void setCts(bool on) { emit ctsChanged(on); }

    int takes = 0; // bytes taken before it refuses every one
    QByteArray written;
    QString openedAs;
    Settings opened;

private:
    bool m_open = false;
    QByteArray m_incoming;
    int m_taken = 0;
};

class StuckPortRoad : public PeripheralRoad
{
protected:
    // The window takes ownership of the stuck port and the fixture keeps a raw pointer. That
    // pointer is only valid while the window lives.
    void SetUp() override
    {
        PeripheralRoad::SetUp();
        if (HasFatalFailure())
            return;
        auto owned = std::make_unique<StuckPort>();
        stuck = owned.get();
        window->peripheralTests().useComPort(std::move(owned));
        // Port number 1 makes the window open the stuck port as COM1.
        named<QLineEdit>("edPortaCom")->setText(QStringLiteral("1"));
    }
    StuckPort *stuck = nullptr;
};

TEST_F(StuckPortRoad, ARefusedByteEndsTheWriteBackWithAFailure)
{
    stuck->takes = 10;
    named<QCheckBox>("cbTesteSerial")->click();
    ASSERT_TRUE(stuck->isOpen());
    ASSERT_TRUE(terminal->waitForData(LoopbackCheck::testText()));
    // The whole 418-byte text arrives at once, as if the cable had carried it.
    stuck->arrive(LoopbackCheck::testText());
    EXPECT_TRUE(memoHas("Bytes Recebidos pela Serial do PC:418"));
    // 600 ms on the test clock let the next tick begin writing the text back.
    clock.advance(600);
    // The next tick writes back: ten bytes go, the eleventh is offered for a
    // second and then the test gives up.
    ASSERT_TRUE(waitUntil([&] { return memoHas("Falha no teste Serial"); }, 10000))
        << memo()->toPlainText().toStdString();
    // Only the ten bytes the port took were written; the failure stops before any more.
    EXPECT_EQ(stuck->written, LoopbackCheck::testText().left(10));
    EXPECT_TRUE(memoHas("Escrevendo 418 bytes pela Serial do PC"));
    EXPECT_FALSE(named<QCheckBox>("cbTesteSerial")->isChecked());
    EXPECT_FALSE(stuck->isOpen());
    EXPECT_TRUE(terminal->waitForData("\x1b[4i"));
}

// The write-back paces its bytes on the event loop: unticking the box or
// closing the window in the middle ends it, and nothing runs on afterwards.
class WriteBackInterrupted : public StuckPortRoad, public ::testing::WithParamInterface<bool>
{
};

TEST_P(WriteBackInterrupted, EndsTheWriteBack)
{
    const bool closeWindow = GetParam();
    // With 1000 bytes allowed, the 50-byte line never hits a refusal, so only the interruption can
    // stop the write-back.
    stuck->takes = 1000;
    named<QCheckBox>("cbTesteSerial")->click();
    ASSERT_TRUE(terminal->waitForData(LoopbackCheck::testText()));
    stuck->arrive("Linha:01 -ABCDEFGH-abcdefgh-12345678901234567890\r\n");
    clock.advance(600);
    // Three bytes written shows the write-back is under way and pacing its bytes.
    ASSERT_TRUE(waitUntil([&] { return stuck->written.size() >= 3; }, 5000));
    ASSERT_TRUE(window->peripheralTests().loopback().writingBack());
    EXPECT_TRUE(memoHas("Escrevendo 50 bytes pela Serial do PC"));
    if (closeWindow) {
        // The stuck pointer dangles after this reset, so this branch does not touch it again.
        window.reset(); // the port goes with it
        ASSERT_TRUE(terminal->waitForDisconnect());
        waitUntil([] { return false; }, 300);
        return;
    }
    named<QCheckBox>("cbTesteSerial")->click();
    EXPECT_FALSE(window->peripheralTests().loopback().writingBack());
    // A snapshot taken right after unticking; 300 ms later it must be unchanged, so no paced write
    // ran afterwards.
    const QByteArray written = stuck->written;
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(stuck->written, written);
    EXPECT_FALSE(stuck->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Ways, WriteBackInterrupted, ::testing::Values(false, true),
                         [](const auto &info) {
                             return std::string(info.param ? "windowClosed" : "unticked");
                         });

TEST_F(StuckPortRoad, CtsChangesShowOnTheLabelUntilThePortCloses)
{
    named<QCheckBox>("cbTesteSerial")->click();
    auto *label = named<QLabel>("lbStatusCts");
    // CTS changes show on the label while the port is open; closing the port empties it.
    stuck->setCts(true);
    EXPECT_EQ(label->text(), QStringLiteral("On-line"));
    stuck->setCts(false);
    EXPECT_EQ(label->text(), QStringLiteral("Off-line"));
    named<QCheckBox>("cbTesteSerial")->click();
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(stuck->isOpen());
}

TEST_F(StuckPortRoad, FlowControlFollowsTheMenuAndStartsANewTest)
{
    named<QCheckBox>("cbTesteSerial")->click();
    EXPECT_EQ(stuck->openedAs, QStringLiteral("COM1"));
    // By default the port opens at 9600 with CTS flow control and RTS handshake both on.
    EXPECT_EQ(stuck->opened.baudRate, 9600);
    EXPECT_TRUE(stuck->opened.ctsFlowControl);
    EXPECT_TRUE(stuck->opened.rtsHandshake);

    terminal->clearReceived();
    // Switching flow control from the menu while the test runs reopens the port with both off. It
    // also starts a new test, which sends the text again.
    findNamed<QAction>(window.get(), QStringLiteral("ControledeFluxo1"))->trigger();
    EXPECT_TRUE(named<QCheckBox>("cbTesteSerial")->isChecked());
    EXPECT_TRUE(stuck->isOpen());
    EXPECT_FALSE(stuck->opened.ctsFlowControl);
    EXPECT_FALSE(stuck->opened.rtsHandshake);
    // The new test sent its text again.
    EXPECT_TRUE(terminal->waitForData(LoopbackCheck::testText()));
}

TEST_F(StuckPortRoad, NothingAtTheComPortFailsAtTheFirstQuietTick)
{
    named<QCheckBox>("cbTesteSerial")->click();
    ASSERT_TRUE(terminal->waitForData(LoopbackCheck::testText()));
    // With nothing arrived at the COM port, the first tick after 600 ms fails the test with 0
    // bytes read and no block dump.
    clock.advance(600);
    ASSERT_TRUE(waitUntil([&] { return memoHas("Falha no teste Serial"); }, 5000));
    EXPECT_TRUE(memoHas("Leitura Serial: 0 bytes"));
    EXPECT_FALSE(memoHas("Enviado:"));
}

TEST_F(StuckPortRoad, ClickingTheVerdictLinesShowsEachCopy)
{
    stuck->takes = 1000;
    named<QCheckBox>("cbTesteSerial")->click();
    ASSERT_TRUE(terminal->waitForData(LoopbackCheck::testText()));
    stuck->arrive("Linha:01 -ABCDEFGH-abcdefgh-12345678901234567890\r\n");
    clock.advance(600);
    ASSERT_TRUE(waitUntil([&] { return memoHas("Bytes Recebidos pela Rede TCP-IP:"); }, 5000));
    // The line sent from the terminal over TCP plays the network copy, which must match the 50
    // bytes written back.
    terminal->send("Linha:01 -ABCDEFGH-abcdefgh-12345678901234567890\r\n");
    ASSERT_TRUE(quietAfter([&] { return memoHas("Bytes Recebidos pela Rede TCP-IP:50"); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return memoHas("Serial funcionando"); }, 5000));

    // Clicking a verdict line appends a row of 44 dashes, a heading and the copy for that line.
    window->peripheralTests().loopback().mmDadosClick(
        int(memoLines().indexOf("Leitura Serial: 50 bytes")));
    QStringList lines = memoLines();
    const int dashes = int(lines.indexOf(QString(44, QLatin1Char('-'))));
    ASSERT_GE(dashes, 0);
    EXPECT_EQ(lines.mid(dashes + 1),
              (QStringList{"Leitura Serial:", "Linha:01 -ABCDEFGH-abcdefgh-12345678901234567890"}));

    // Clicking the write line replaces what follows the same dashes with the written copy, instead
    // of adding more.
    window->peripheralTests().loopback().mmDadosClick(
        int(memoLines().indexOf("Escrita Serial: 50 bytes")));
    lines = memoLines();
    EXPECT_EQ(lines.mid(dashes + 1),
              (QStringList{"Dados Escritos:", "Linha:01 -ABCDEFGH-abcdefgh-12345678901234567890"}));
}

TEST_F(PeripheralRoad, NoComPortDigitIsAskedFor)
{
    // An empty port number makes the tick show a warning prompt and untick the box again.
    named<QLineEdit>("edPortaCom")->setText(QString());
    named<QCheckBox>("cbTesteSerial")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, QStringLiteral("Informe o numero da porta COM"));
    EXPECT_EQ(prompts.shown.first().caption, QStringLiteral("Aviso"));
    EXPECT_FALSE(named<QCheckBox>("cbTesteSerial")->isChecked());
}

TEST_F(PeripheralRoad, APortThatCannotOpenIsReported)
{
    // COM9 is mapped to a path that does not exist, so opening it fails.
    qputenv("VARNELO_COM9", QFile::encodeName(folders.program + QStringLiteral("no-such-tty")));
    named<QLineEdit>("edPortaCom")->setText(QStringLiteral("9"));
    named<QCheckBox>("cbTesteSerial")->click();
    // The mapping can be removed right after the click, because the port is opened during the
    // click.
    qunsetenv("VARNELO_COM9");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text,
              QStringLiteral("Porta COM9 não pode ser iniciada!\r\nVerifique se não está em uso "
                             "por outra aplicação."));
    EXPECT_EQ(prompts.shown.first().caption, QStringLiteral("AVISO"));
    EXPECT_FALSE(named<QCheckBox>("cbTesteSerial")->isChecked());
    // After the failure the port number field stays unlocked, so another port can be entered.
    EXPECT_TRUE(named<QLineEdit>("edPortaCom")->isEnabled());
}

} // namespace
