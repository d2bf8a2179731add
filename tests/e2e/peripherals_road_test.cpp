// Peripheral tests against a simulated terminal with devices on its ports: a
// serial loop-back through a socat pty pair, printers answering in protocol
// mode, and a scale.

#include "app/message_components.h"
#include "harness/fake_icmp_echo.h"
#include "harness/main_window_fixture.h"
#include "harness/pty_cable.h"
#include "peripheral_devices.h"
#include "report/session_journal.h"
#include "server/message_handler.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Configures PC port COM7 and an hour-long poll interval; each test connects one simulated
// terminal, with the devices it needs.
class PeripheralsRoad : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        echoService = &icmp;
        openListening("Status=3600000\r\nPortaCOM=7\r\n");
    }

    // devices is built over *sim, so it is reset first, then sim and the window; the COM7 variable
    // is unset so later tests do not pick up the cable.
    void TearDown() override
    {
        devices.reset();
        sim.reset();
        window.reset();
        qunsetenv("VARNELO_COM7");
    }

    // The simulated terminal, in protocol mode or not, with its devices.
    void connectTerminal(bool protocol, PeripheralSettings devicesSettings)
    {
        SimTerminalSettings s;
        s.port = port;
        s.protocol = protocol;
        s.reconnectDelayMs = 60 * 1000;
        sim = std::make_unique<SimTerminal>(s);
        // The devices start before the terminal does, so their ports are up when it connects.
        devices = std::make_unique<PeripheralDevices>(*sim, std::move(devicesSettings));
        QString error;
        ASSERT_TRUE(devices->start(&error)) << error.toStdString();
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        ASSERT_TRUE(waitUntil([&] {
            return core->server().SelectedTerminal() == QLatin1String("127.0.0.5") &&
                   !sim->received().isEmpty();
        }));
        waitUntil([] { return false; }, 150);
        sim->clearReceived();
        memo()->clear();
    }

    // A pty pair: the PC's COM7 at one end, the terminal's serial port at the other.
    // The PC's COM7 at one end of the cable; the terminal's end, or nothing
    // (with the reason in skipWhy) when no cable can be made.
    QString cable()
    {
        // When no cable can be made, this returns an empty string with the reason in skipWhy, and
        // the callers skip the test.
        if (!m_cable.make(&skipWhy))
            return {};
        // The variable points the PC's COM7, the port set in SetUp, at the pty end.
        qputenv("VARNELO_COM7", QFile::encodeName(m_cable.pcEnd()));
        return m_cable.terminalEnd();
    }

    // The loop-back must count 418 bytes on the PC's serial port and then 418 over TCP; the
    // checkbox unticks itself when the test ends.
    void runLoopback()
    {
        named<QCheckBox>("cbTesteSerial")->click();
        ASSERT_TRUE(
            quietAfter([&] { return memoHas("Bytes Recebidos pela Serial do PC:418"); }, 10000))
            << memo()->toPlainText().toStdString();
        ASSERT_TRUE(
            quietAfter([&] { return memoHas("Bytes Recebidos pela Rede TCP-IP:418"); }, 30000))
            << memo()->toPlainText().toStdString();
        ASSERT_TRUE(
            waitUntil([&] { return !named<QCheckBox>("cbTesteSerial")->isChecked(); }, 10000));
    }

    PtyCable m_cable;
    QString skipWhy;
    FakeIcmpEcho icmp;
    std::unique_ptr<SimTerminal> sim;
    std::unique_ptr<PeripheralDevices> devices;
};

TEST_F(PeripheralsRoad, SerialLoopbackThroughTheCablePasses)
{
    PeripheralSettings s;
    s.serialDevice = cable();
    if (s.serialDevice.isEmpty())
        GTEST_SKIP() << skipWhy.toStdString();
    connectTerminal(false, s);
    runLoopback();
    EXPECT_TRUE(memoHas("Serial funcionando")) << memo()->toPlainText().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !sim->display().portOpen(); }));
}

TEST_F(PeripheralsRoad, ASpoiledByteOnTheCableFailsTheLoopback)
{
    PeripheralSettings s;
    s.serialDevice = cable();
    if (s.serialDevice.isEmpty())
        GTEST_SKIP() << skipWhy.toStdString();
    // With one byte spoiled on the cable, the loop-back reports failure and dumps what was sent
    // and what was received.
    s.spoilByte = 100;
    connectTerminal(false, s);
    runLoopback();
    EXPECT_TRUE(memoHas("Falha no teste Serial")) << memo()->toPlainText().toStdString();
    EXPECT_TRUE(memoHas("Enviado:"));
    EXPECT_TRUE(memoHas("Recebido:"));
}

TEST_F(PeripheralsRoad, ProtocolPrintIsAcknowledgedCharacterByCharacter)
{
    connectTerminal(true, {});
    named<QCheckBox>("cbProtocolo")->click();
    memo()->setPlainText(QStringLiteral("AB"));
    named<QPushButton>("btImpPar")->click();
    ASSERT_TRUE(waitUntil([&] { return devices->printed('l') == "AB"; }, 5000))
        << devices->printed('l').toStdString();
    // The memo's text is printed without a line end after its last line.
    EXPECT_TRUE(sim->received().contains("\x02PA\x03\x02PB\x03"));
    EXPECT_FALSE(sim->received().contains("\x02P\r\x03"));
    // The peripheral timer stops once every character has been acknowledged.
    QTimer *timer = &core->tmPeriferico();
    EXPECT_TRUE(waitUntil([&] { return !timer->isActive(); }));
}

TEST_F(PeripheralsRoad, RefusingAndSilentPrintersEndWithTheTimeoutLine)
{
    // Both printer behaviours run against the same window, so the protocol box is clicked only
    // while it is unticked. Each pass ends by dropping the terminal and waiting for an empty
    // connection list, so that the next connectTerminal starts fresh.
    for (const auto reply :
         {PeripheralSettings::PrinterReply::Refuse, PeripheralSettings::PrinterReply::Silent}) {
        PeripheralSettings s;
        s.printerReply = reply;
        connectTerminal(true, s);
        if (!named<QCheckBox>("cbProtocolo")->isChecked())
            named<QCheckBox>("cbProtocolo")->click();
        memo()->setPlainText(QStringLiteral("AB"));
        named<QPushButton>("btImpPar")->click();
        ASSERT_TRUE(waitUntil([&] { return sim->received().contains("\x02PA\x03"); }));
        // A 100 ms pause shows there is no timeout before the fake clock moves; advancing it 9001
        // ms then brings the timeout line. B is never sent because A got no acknowledgement.
        waitUntil([] { return false; }, 100);
        EXPECT_FALSE(memo()->toPlainText().startsWith("Timeout> "));
        clock.advance(9001);
        ASSERT_TRUE(waitUntil([&] { return memo()->toPlainText().startsWith("Timeout> "); }));
        EXPECT_FALSE(sim->received().contains("\x02PB\x03"));
        EXPECT_TRUE(devices->printed('l').startsWith("A"));
        devices.reset();
        sim.reset();
        ASSERT_TRUE(waitUntil([&] { return core->server().connections().isEmpty(); }));
    }
}

TEST_F(PeripheralsRoad, ScaleAnswersAndTheTerminalsEnterAsksAgain)
{
    PeripheralSettings s;
    s.scale = true;
    connectTerminal(false, s);
    named<QCheckBox>("cbBalanca")->click();
    named<QPushButton>("BtEnvia")->click();
    ASSERT_TRUE(waitUntil([&] { return memo()->toPlainText().contains("1,250 kg"); }))
        << memo()->toPlainText().toStdString();
    // One 0x05 request reached the terminal's port after the send.
    EXPECT_EQ(sim->display().portLog('h').count('\x05'), 1);

    // The request and the answer are in the session's record.
    const SessionJournal::Terminal *t = core->journal().find(core->server().SelectedTerminal());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->tests.size(), 2);
    EXPECT_EQ(t->tests[0].test, PeripheralTest::Scale);
    EXPECT_EQ(t->tests[0].outcome, TestOutcome::Sent);
    EXPECT_EQ(t->tests[1].outcome, TestOutcome::Passed);
    EXPECT_TRUE(t->tests[1].detail.contains(QStringLiteral("1,250 kg")))
        << t->tests[1].detail.toStdString();

    // Enter on the terminal sends a second request, making two 0x05 bytes.
    sim->send("\r");
    ASSERT_TRUE(waitUntil([&] { return sim->display().portLog('h').count('\x05') == 2; }));
}

// The simulator program itself, with its devices given on the command line.
class SimulatorProgramRoad : public PeripheralsRoad
{
protected:
    // Kills the simulator program if it is still running and waits up to 5 s before the fixture's
    // own teardown.
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        PeripheralsRoad::TearDown();
    }

    void startProgram(const QStringList &devices, bool protocol = true)
    {
        // The program's stderr appears in the test's output.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // --protocol is always passed; the device options are appended after it.
        program.start(
            QStringLiteral(VARNELO_BINARY_DIR "/tools/termsim/varnelo-termsim"),
            QStringList{"--server", QStringLiteral("127.0.0.1:%1").arg(port), "--protocol"} +
                devices);
        ASSERT_TRUE(waitUntil(
            [&] { return core->server().SelectedTerminal() == QLatin1String("127.0.0.5"); },
            10000));
        // A 200 ms pause lets the greeting traffic settle before the memo is cleared.
        waitUntil([] { return false; }, 200);
        memo()->clear();
    }

    QProcess program;
};

TEST_F(SimulatorProgramRoad, ScaleAndAcknowledgingPrinterFromTheCommandLine)
{
    startProgram({"--scale", "--weight", "0,750 kg"});
    named<QCheckBox>("cbProtocolo")->click();
    named<QCheckBox>("cbBalanca")->click();
    named<QPushButton>("BtEnvia")->click();
    ASSERT_TRUE(waitUntil([&] { return memo()->toPlainText().contains("0,750 kg"); }, 5000))
        << memo()->toPlainText().toStdString();

    named<QCheckBox>("cbBalanca")->click();
    memo()->setPlainText(QStringLiteral("AB"));
    named<QPushButton>("btImpPar")->click();
    QTimer *timer = &core->tmPeriferico();
    // Every character acknowledged: the queue empties and the timer stops.
    ASSERT_TRUE(waitUntil([&] { return !timer->isActive(); }, 5000));
    // An empty pending text shows that the print queue was drained.
    EXPECT_TRUE(core->handler().state().PendingPrintText.isEmpty());
    EXPECT_FALSE(memo()->toPlainText().contains("Timeout> "));
}

TEST_F(SimulatorProgramRoad, SilentPrinterFromTheCommandLine)
{
    startProgram({"--printer", "silent"});
    named<QCheckBox>("cbProtocolo")->click();
    memo()->setPlainText(QStringLiteral("AB"));
    named<QPushButton>("btImpPar")->click();
    waitUntil([] { return false; }, 300);
    // With a silent printer, "AB" is still pending after 300 ms, until the clock passes the
    // timeout.
    EXPECT_EQ(core->handler().state().PendingPrintText, QByteArray("AB"));
    clock.advance(9001);
    ASSERT_TRUE(waitUntil([&] { return memo()->toPlainText().startsWith("Timeout> "); }));
}

TEST_F(SimulatorProgramRoad, SerialLoopbackThroughTheProgramsBridge)
{
    const QString terminalEnd = cable();
    if (terminalEnd.isEmpty())
        GTEST_SKIP() << skipWhy.toStdString();
    // The program bridges the terminal's serial port to the pty end, and the same loop-back runs
    // through it.
    startProgram({"--serial-device", terminalEnd});
    runLoopback();
    EXPECT_TRUE(memoHas("Serial funcionando")) << memo()->toPlainText().toStdString();
}

} // namespace
