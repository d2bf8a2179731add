// "Enviar", "Limpar Display", the periodic tests of tmPeriferico and their
// settings, against simulated terminals on loopback.

#include "app/status_panels.h"
#include "peripheral_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Exact bytes Limpar Display sends to a terminal outside protocol mode; after them the simulated
// terminal's display text is empty.
const QByteArray kClear("\x1b[H\x1b[J");

// Each terminal-dependent button must start disabled and become enabled once a terminal has
// connected. The pointer is asserted non-null first, so a renamed widget fails with its name
// instead of crashing the test.
TEST_F(PeripheralWindowTest, TestButtonsStayDisabledUntilTheFirstTerminalIsAccepted)
{
    open();
    const char *buttons[] = {"BtEnvia",   "btLimpaDisplay", "btVermelho", "btVerde",
                             "btAmarelo", "btLilas",        "btAcende",   "btApaga"};
    for (const char *name : buttons) {
        ASSERT_NE(named<QPushButton>(name), nullptr) << name;
        EXPECT_FALSE(named<QPushButton>(name)->isEnabled()) << name;
    }
    terminal("127.0.0.5");
    for (const char *name : buttons)
        EXPECT_TRUE(named<QPushButton>(name)->isEnabled()) << name;
}

TEST_F(PeripheralWindowTest, EnviarWithAnEmptyMemoSendsTheDefaultLineAndAddsIt)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    auto *memo = named<QPlainTextEdit>("mmDados");
    QTest::keyClick(memo, Qt::Key_Escape); // Esc empties the memo
    ASSERT_TRUE(memo->toPlainText().isEmpty());

    named<QPushButton>("BtEnvia")->click();
    // The wait compares the whole received buffer, so it only passes because terminal() forgets
    // the connection greeting before returning. The default line goes out with CR LF but enters
    // the memo without it.
    ASSERT_TRUE(waitUntil([&] { return sim.received() == "TESTE DE DISPLAY\r\n"; }))
        << sim.received().toHex(' ').constData();
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("TESTE DE DISPLAY"));
    EXPECT_TRUE(sim.display().text().contains("TESTE DE DISPLAY"));
}

TEST_F(PeripheralWindowTest, EnviarSendsEveryMemoLineEndedByCrLf)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    // A "\n" in the memo becomes CR LF on the wire, after the last line as well, so two memo lines
    // give two CR LF pairs.
    named<QPlainTextEdit>("mmDados")->setPlainText(QStringLiteral("Linha 1\nCaf\u00e9"));
    named<QPushButton>("BtEnvia")->click();
    // The accented letter travels as its single cp1252 byte.
    ASSERT_TRUE(waitUntil([&] { return sim.received() == "Linha 1\r\nCaf\xe9\r\n"; }))
        << sim.received().toHex(' ').constData();
}

TEST_F(PeripheralWindowTest, ProtocolModeFramesTheMemoTextAndTheClear)
{
    // Protocolo=1 in the settings starts the window in protocol mode; the simulated terminal is
    // then opened with protocol set so it reads the same framing.
    open("Protocolo=1\r\n");
    SimTerminal &sim = terminal("127.0.0.5", true);
    named<QPlainTextEdit>("mmDados")->setPlainText(QStringLiteral("OLA"));
    named<QPushButton>("BtEnvia")->click();
    ASSERT_TRUE(waitUntil([&] {
        // In protocol mode the memo goes out between a 0x02 and a 0x03 byte as the letter D, the
        // text and CR LF; the clear further down is the bare letter L in the same frame.
        return sim.received() == "\x02"
                                 "DOLA\r\n\x03";
    })) << sim.received().toHex(' ').constData();
    EXPECT_TRUE(sim.display().text().contains("OLA"));

    // Forgets the text frame so that the next wait can match the clear frame exactly.
    sim.clearReceived();
    named<QPushButton>("btLimpaDisplay")->click();
    ASSERT_TRUE(waitUntil([&] { return sim.received() == "\x02L\x03"; }));
    EXPECT_EQ(sim.display().text().trimmed(), "");
}

TEST_F(PeripheralWindowTest, LimparDisplayClearsTheSelectedTerminalOnly)
{
    open();
    SimTerminal &first = terminal("127.0.0.5");
    SimTerminal &second = terminal("127.0.0.6");
    // The first terminal to connect is the selected one, which is what makes the clear go to .5
    // and not to .6.
    ASSERT_EQ(core->server().SelectedTerminal(), QStringLiteral("127.0.0.5"));
    named<QPushButton>("btLimpaDisplay")->click();
    ASSERT_TRUE(waitUntil([&] { return first.received() == kClear; }));
    EXPECT_EQ(first.display().text().trimmed(), "");
    // A fixed pause rather than a wait, since a wait for nothing to arrive cannot end early; it
    // gives any stray send time to reach the second terminal.
    QTest::qWait(50);
    EXPECT_EQ(second.received(), "");
}

TEST_F(PeripheralWindowTest, LimparDisplayWithNoSelectedTerminalReportsAndSendsNothing)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    // Empties the selection while the connection stays open, so only the missing selection can be
    // what stops the send.
    core->server().setSelectedTerminal({});
    named<QPushButton>("btLimpaDisplay")->click();
    // Panel 2 carries the error text, here with nothing after the colon.
    EXPECT_EQ(window->statusPanels().text(2), QStringLiteral("SendText ERRO: "));
    QTest::qWait(50);
    EXPECT_EQ(sim.received(), "");
}

TEST_F(PeripheralWindowTest, EveryTickSendsOneFortyCharacterLineToEachTerminal)
{
    open();
    // The faked clock fixes the day/month and time that open each line, so the expected lines can
    // be written out in full.
    clock.set(QDateTime(QDate(2024, 12, 7), QTime(14, 5, 9)));
    SimTerminal *sims[] = {&terminal("127.0.0.5"), &terminal("127.0.0.6"), &terminal("127.0.1.7")};
    // Ticking the box arms tmPeriferico; the test then calls the tick itself instead of waiting,
    // since open() sets Periferico to 3600000 ms.
    named<QCheckBox>("cbTimerDisplay")->click();
    ASSERT_TRUE(core->tmPeriferico().isActive());

    // 14 characters of timestamp, " - " and the 16-character text make 33, padded with spaces to
    // 40; no CR LF follows.
    const QByteArray line = "07/12 14:05:09 - Teste de Display       ";
    ASSERT_EQ(line.size(), 40);
    displayTests().tmPerifericoTimer();
    for (SimTerminal *sim : sims) {
        ASSERT_TRUE(waitUntil([&] { return sim->received() == line; }))
            << sim->name().toStdString() << ": " << sim->received().constData();
    }
    // One second later the line carries :10 and is appended to the first, because received() keeps
    // everything since the last clear.
    clock.advance(1000);
    displayTests().tmPerifericoTimer();
    for (SimTerminal *sim : sims) {
        ASSERT_TRUE(waitUntil([&] {
            return sim->received() == line + "07/12 14:05:10 - Teste de Display       ";
        })) << sim->name().toStdString();
    }
    // The tick re-arms its timer.
    EXPECT_TRUE(core->tmPeriferico().isActive());
}

TEST_F(PeripheralWindowTest, ProtocolModeTickSendsTheFramedTestText)
{
    open("Protocolo=1\r\n");
    SimTerminal &sim = terminal("127.0.0.5", true);
    named<QCheckBox>("cbTimerDisplay")->click();
    displayTests().tmPerifericoTimer();
    ASSERT_TRUE(waitUntil([&] {
        // The framed tick text carries no timestamp: the letter D, then "Teste de Display " with
        // one trailing space.
        return sim.received() == "\x02"
                                 "DTeste de Display \x03";
    })) << sim.received().toHex(' ').constData();
}

TEST_F(PeripheralWindowTest, PeriodicSerialWriteAlternatesTheTwoSerialPorts)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    named<QCheckBox>("cbTimerSerial")->click();
    EXPECT_TRUE(core->tmPeriferico().isActive());
    // The first tick writes to port h and the second to port r; after the writes the simulated
    // port is closed again.
    displayTests().tmPerifericoTimer();
    ASSERT_TRUE(waitUntil([&] { return !sim.display().portLog('h').isEmpty(); }));
    displayTests().tmPerifericoTimer();
    ASSERT_TRUE(waitUntil([&] { return !sim.display().portLog('r').isEmpty(); }));
    EXPECT_EQ(sim.display().portLog('h'), "Teste de escrita na serial");
    EXPECT_EQ(sim.display().portLog('r'), "Teste de escrita na serial");
    EXPECT_FALSE(sim.display().portOpen());
}

TEST_F(PeripheralWindowTest, TickWithNoPeriodicTestRunsThePrintStepInstead)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    int printSteps = 0;
    // Replaces the print step with a counter, so the test sees only whether the tick handed over
    // to it.
    displayTests().hooks().printStep = [&] { ++printSteps; };
    // Starts the timer by hand with neither test box ticked, so the tick has no periodic test to
    // run.
    core->tmPeriferico().start();
    displayTests().tmPerifericoTimer();
    EXPECT_EQ(printSteps, 1);
    // The print step decides about the timer; the tick leaves it stopped.
    EXPECT_FALSE(core->tmPeriferico().isActive());
    QTest::qWait(50);
    EXPECT_EQ(sim.received(), "");
}

TEST_F(PeripheralWindowTest, TesteDisplayFlipsStatusPollingBothWays)
{
    open();
    auto *box = named<QCheckBox>("cbTimerDisplay");
    auto *polling = named<QAction>("Parar1");
    ASSERT_TRUE(polling->isChecked());
    // Ticking Teste de Display unchecks Parar1, stops tmStatus and starts tmPeriferico; unticking
    // reverses all three.
    box->click();
    EXPECT_FALSE(polling->isChecked());
    EXPECT_FALSE(core->tmStatus().isActive());
    EXPECT_TRUE(core->tmPeriferico().isActive());
    box->click();
    EXPECT_TRUE(polling->isChecked());
    EXPECT_TRUE(core->tmStatus().isActive());
    EXPECT_FALSE(core->tmPeriferico().isActive());

    // "Teste Serial" leaves polling alone.
    named<QCheckBox>("cbTimerSerial")->click();
    EXPECT_TRUE(polling->isChecked());
    EXPECT_TRUE(core->tmPeriferico().isActive());
}

TEST_F(PeripheralWindowTest, TestPeriodIsAskedAppliedAndStored)
{
    open();
    // One queued answer per trigger; the prompt is pre-filled with the period that open() stored.
    prompts.inputAnswers.enqueue(QStringLiteral("750"));
    named<QAction>("TestePerifrico1")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Configuração"));
    EXPECT_EQ(prompts.shown.at(0).text,
              QStringLiteral("Informe valor timer Teste de Display [valor ms]."));
    EXPECT_EQ(prompts.shown.at(0).initialText, QStringLiteral("3600000"));
    // The accepted answer is applied to the timer and stored as text under Config/Periferico.
    EXPECT_EQ(core->tmPeriferico().interval(), 750);
    EXPECT_EQ(core->settings().readString(QStringLiteral("Config"),
                                                QStringLiteral("Periferico"), {}),
              QStringLiteral("750"));
}

TEST_F(PeripheralWindowTest, BadOrCancelledTestPeriodChangesNothing)
{
    open();
    // Three triggers pop, in turn, a non-number, a zero and a cancel (nullopt).
    prompts.inputAnswers.enqueue(QStringLiteral("12a"));
    prompts.inputAnswers.enqueue(QStringLiteral("0"));
    prompts.inputAnswers.enqueue(std::nullopt);
    for (int i = 0; i < 3; ++i)
        named<QAction>("TestePerifrico1")->trigger();
    EXPECT_EQ(core->tmPeriferico().interval(), 3600000);
    EXPECT_EQ(core->settings().readString(QStringLiteral("Config"),
                                                QStringLiteral("Periferico"), {}),
              QStringLiteral("3600000"));
    // The non-number and the zero each add an error box after their question; the cancel adds
    // none.
    ASSERT_EQ(prompts.shown.size(), 5); // three questions, two errors
    EXPECT_EQ(prompts.shown.at(1).caption, QStringLiteral("Erro"));
    EXPECT_EQ(prompts.shown.at(1).text, QStringLiteral("'12a' não é um valor inteiro válido."));
}

// One row of the port-letter table: the mode, whether cbCOM0 gets ticked, and the letter
// PrintPortLetter must then hold.
struct LetterCase
{
    const char *name;
    bool protocol;
    bool com0;
    const char *letter;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const LetterCase &c, std::ostream *os)
{
    *os << c.name;
}

class PortLetterRule : public PeripheralWindowTest, public ::testing::WithParamInterface<LetterCase>
{
};

TEST_P(PortLetterRule, FollowsModeAndCom0Box)
{
    const LetterCase &c = GetParam();
    open(c.protocol ? "Protocolo=1\r\n" : "");
    auto *com0 = named<QCheckBox>("cbCOM0");
    if (c.com0)
        com0->click();
    // The letter depends on both mode and box: h or r outside protocol mode, S or R in it, the
    // second of each pair with cbCOM0 ticked.
    EXPECT_EQ(core->session().PrintPortLetter, QString::fromLatin1(c.letter));
}

// Each case's name field becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(Letters, PortLetterRule,
                         ::testing::Values(LetterCase{"vt100Serial1", false, false, "h"},
                                           LetterCase{"vt100Serial0", false, true, "r"},
                                           LetterCase{"protocolSerial1", true, false, "S"},
                                           LetterCase{"protocolSerial0", true, true, "R"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
