// The output buttons, the relay kit test and the command mode switch, against
// simulated terminals on loopback.

#include "app/main_peripheral_view.h"
#include "peripheral_window_fixture.h"
#include "server/message_handler.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A button and the single code byte it must send.
struct OutputCase
{
    const char *button;
    char code;
};

void PrintTo(const OutputCase &c, std::ostream *os)
{
    *os << c.button;
}

class OutputButtons : public PeripheralWindowTest, public ::testing::WithParamInterface<OutputCase>
{
};

TEST_P(OutputButtons, SendTheirCodeToTheOutputPort)
{
    const OutputCase &c = GetParam();
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    named<QPushButton>(c.button)->click();
    // The code goes out after ESC[?24c, which names port c, between ESC[5i and ESC[4i; the
    // simulated terminal logs the enclosed byte under port c and ends with the port closed.
    const QByteArray expected =
        QByteArray("\x1b[?24c\x1b[5i") + QByteArray(1, c.code) + QByteArray("\x1b[4i");
    ASSERT_TRUE(waitUntil([&] { return sim.received() == expected; }))
        << sim.received().toHex(' ').constData();
    EXPECT_EQ(sim.display().portLog('c'), QByteArray(1, c.code));
    EXPECT_FALSE(sim.display().portOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OutputButtons,
    ::testing::Values(OutputCase{"btVermelho", '\x0d'}, OutputCase{"btVerde", '\x0e'},
                      OutputCase{"btAmarelo", '\x0b'}, OutputCase{"btLilas", '\x07'},
                      OutputCase{"btAcende", '\x00'}, OutputCase{"btApaga", '\x0f'}),
    [](const auto &info) { return std::string(info.param.button); });

TEST_F(PeripheralWindowTest, KitOnTheConverterAlternatesLAndDFramesWithoutEscapes)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    // A false answer is NÃO in the question below, meaning the kit is on the converter.
    prompts.yesNoAnswers.enqueue(false);
    named<QCheckBox>("cbKit")->click();

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).kind, ShownPrompt::Kind::YesNo);
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Kit Acionamento"));
    EXPECT_EQ(prompts.shown.at(0).text,
              QStringLiteral("- Clique SIM para Kit ligado ao Terminal\r- Clique NÃO para Kit "
                             "ligado ao Conversor"));
    // Answering NÃO sets KitOnConverter, puts "]" as the terminator, ticks cbRecebe, widens the
    // window to show the error panel, and starts tmPeriferico.
    EXPECT_TRUE(core->handler().state().KitOnConverter);
    EXPECT_EQ(named<QLineEdit>("edTerminador")->text(), QStringLiteral("]"));
    EXPECT_TRUE(named<QCheckBox>("cbRecebe")->isChecked());
    EXPECT_EQ(window->width(), TfmVarnelo::kWideWidth); // the error panel is shown
    EXPECT_TRUE(core->tmPeriferico().isActive());

    for (int tick = 0; tick < 3; ++tick)
        displayTests().tmPerifericoTimer();
    // On the converter, ticks alternate L and D frames and send them bare, with no escape envelope
    // around them.
    ASSERT_TRUE(waitUntil([&] { return sim.received() == "[L1234][D1234][L1234]"; }))
        << sim.received().constData();
}

TEST_F(PeripheralWindowTest, KitOnTheTerminalGoesInsideTheSerialPortEnvelope)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    // cbCOM0 moves the port letter to r, so the kit frames end up in port r's log.
    named<QCheckBox>("cbCOM0")->click();
    prompts.yesNoAnswers.enqueue(true);
    named<QCheckBox>("cbKit")->click();
    EXPECT_FALSE(core->handler().state().KitOnConverter);

    displayTests().tmPerifericoTimer();
    displayTests().tmPerifericoTimer();
    ASSERT_TRUE(waitUntil([&] { return sim.display().portLog('r') == "[L1234][D1234]"; }))
        << sim.received().toHex(' ').constData();
    // Each tick's frame is wrapped in its own envelope, so the first one is checked on its own.
    EXPECT_TRUE(sim.received().startsWith("\x1b[?24r\x1b[5i[L1234]\x1b[4i"));
}

TEST_F(PeripheralWindowTest, UntickingTheKitUnticksReceptionAndKeepsTheDisplayTestRunning)
{
    open();
    prompts.yesNoAnswers.enqueue(false);
    named<QCheckBox>("cbTimerDisplay")->click();
    // Ticked and then unticked; only the first click asks the question.
    named<QCheckBox>("cbKit")->click();
    named<QCheckBox>("cbKit")->click();
    EXPECT_FALSE(named<QCheckBox>("cbRecebe")->isChecked());
    EXPECT_TRUE(core->tmPeriferico().isActive());
    // The question is asked only when the box becomes ticked; the answer stays.
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(core->handler().state().KitOnConverter);

    named<QCheckBox>("cbTimerDisplay")->click();
    EXPECT_FALSE(core->tmPeriferico().isActive());
}

TEST_F(PeripheralWindowTest, ProtocolModeHidesExactlyTheVt100Controls)
{
    open();
    auto *mode = named<QCheckBox>("cbProtocolo");
    const QStringList alwaysShown = {"gbDisplay", "BtEnvia",  "btLimpaDisplay", "cbTimerDisplay",
                                     "cbCOM0",    "cbRecebe", "mmDados"};
    // A missing widget fails the test, but hidden() returns false so that the loop goes on to
    // check the other names.
    const auto hidden = [&](const QString &name) {
        auto *widget = findNamed<QWidget>(window.get(), name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget != nullptr && widget->isHidden();
    };

    mode->click();
    // The serial loop-back and biometric boxes come with their own tests; the
    // ones present here are hidden.
    for (const QString &name : MainPeripheralView::kVt100Controls) {
        // Names in kVt100Controls that this window does not build are skipped, not failed.
        if (window->findChild<QWidget *>(name) != nullptr) {
            EXPECT_TRUE(hidden(name)) << name.toStdString();
        }
    }
    EXPECT_TRUE(hidden(QStringLiteral("PageControl1")));
    EXPECT_TRUE(hidden(QStringLiteral("cbComando")));
    for (const QString &name : alwaysShown)
        EXPECT_FALSE(hidden(name)) << name.toStdString();
    EXPECT_EQ(core->session().PrintPortLetter, QStringLiteral("S"));

    mode->click();
    for (const QString &name : MainPeripheralView::kVt100Controls) {
        if (window->findChild<QWidget *>(name) != nullptr) {
            EXPECT_FALSE(hidden(name)) << name.toStdString();
        }
    }
    EXPECT_EQ(core->session().PrintPortLetter, QStringLiteral("h"));
}

TEST_F(PeripheralWindowTest, ProtocolModeStoredInTheSettingsHidesTheOutputTabAtStart)
{
    // The mode stored in the settings is applied at start, with no click needed.
    open("Protocolo=1\r\n");
    EXPECT_TRUE(named<QTabWidget>("PageControl1")->isHidden());
    EXPECT_EQ(named<QTabWidget>("PageControl1")->tabText(0), QStringLiteral("Acionamento"));
    EXPECT_EQ(core->session().PrintPortLetter, QStringLiteral("S"));
}

} // namespace
