// The technician's session with simulated terminals: keys from several
// terminals in the memo with their echoes on the terminals' displays, a
// code-reading cycle with its error list and exports, and a silent terminal
// dropped by the poll.

#include "harness/fake_icmp_echo.h"
#include "harness/main_window_fixture.h"
#include "server/connection_list.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Every test starts with the window listening, a fixed ARP table and the fake echo service;
// subclasses change statusInterval before calling this SetUp, because SetUp reads it.
class MessagesRoad : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        host.arp = ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"},
                               {"127.0.1.5", "06-c8-f0-00-00-00"},
                               {"127.0.0.7", "02-a0-c1-d2-e1-25"}});
        // Points the poll's echoes at the fake, so tests script which addresses answer and can
        // read the requests back.
        echoService = &icmp;
        // The default interval of 3600000 ms (one hour) keeps the poll from firing inside these
        // tests; SilentRoad sets 50 ms instead.
        openListening("Status=" + statusInterval + "\r\n");
    }

    // Starts a simulated terminal from the given source and waits until the server lists it and
    // the terminal's first display row shows its address. The 60 s reconnect delay keeps it from
    // reconnecting by itself during a test. EXPECT is used rather than ASSERT because the function
    // returns a value.
    std::unique_ptr<SimTerminal> terminal(const char *source)
    {
        SimTerminalSettings settings;
        settings.source = QHostAddress(QString::fromLatin1(source));
        settings.port = port;
        settings.reconnectDelayMs = 60 * 1000;
        auto sim = std::make_unique<SimTerminal>(settings);
        QString error;
        EXPECT_TRUE(sim->start(&error)) << error.toStdString();
        EXPECT_TRUE(waitUntil([&] {
            return core->server().FindConnection(QString::fromLatin1(source)) >= 0 &&
                   sim->display().row(0).startsWith(source);
        }));
        return sim;
    }

    QByteArray statusInterval = "3600000";
    FakeIcmpEcho icmp;
};

TEST_F(MessagesRoad, KeysOfSeveralTerminalsAreShownAndEchoedToEachDisplay)
{
    named<QCheckBox>("cbRecebe")->click();
    auto first = terminal("127.0.0.5");
    auto second = terminal("127.0.1.5");
    // ESC [ A goes out in one write; the memo shows the escape as chr(27), and the terminal's
    // display gets "SA ".
    first->send("\x1b"
                "[A");
    second->send("\x81");
    ASSERT_TRUE(waitUntil([&] { return first->display().row(1).contains("SA "); }))
        << first->display().row(1).constData();
    ASSERT_TRUE(waitUntil([&] { return second->display().row(1).contains("F1 "); }))
        << second->display().row(1).constData();
    // The second terminal's F1 must not be echoed to the first: each echo goes only to the
    // terminal that sent the key.
    EXPECT_FALSE(first->received().contains("F1 "));
    EXPECT_TRUE(memo()->toPlainText().contains(QStringLiteral("IP 127.0.0.5: chr(27)")));
    EXPECT_TRUE(memo()->toPlainText().contains(QStringLiteral("IP 127.0.1.5: ") + QChar(0x81)));

    // "Envia CrLf" unticked: Enter is echoed as itself and moves the cursor.
    named<QAction>("EnviaCr1")->trigger();
    // Cleared so that only the reply to this Enter is compared.
    first->clearReceived();
    first->send("\r");
    ASSERT_TRUE(waitUntil([&] { return first->received() == "\r"; }));
    // "Display Echo" unticked: nothing is echoed, the memo still shows it.
    named<QAction>("Echo1")->trigger();
    first->clearReceived();
    first->send("z");
    ASSERT_TRUE(waitUntil(
        [&] { return memo()->toPlainText().contains(QStringLiteral("IP 127.0.0.5: z")); }));
    // Gives a late echo 100 ms to arrive before asserting that none was sent.
    QTest::qWait(100);
    EXPECT_EQ(first->received(), "");
}

TEST_F(MessagesRoad, CodeReadingCycleWithItsErrorListAndExports)
{
    named<QCheckBox>("cbRecebe")->click();
    // A terminator of 13 (CR) is what brings up the error-log panel and widens the window.
    EXPECT_TRUE(named<QLineEdit>("edTerminador")->isVisibleTo(window.get()));
    EXPECT_FALSE(named<QWidget>("pnLogErro")->isVisibleTo(window.get()));
    named<QLineEdit>("edTerminador")->setText(QStringLiteral("13"));
    EXPECT_TRUE(named<QWidget>("pnLogErro")->isVisibleTo(window.get()));
    EXPECT_EQ(window->width(), TfmVarnelo::kWideWidth);

    auto *cycle = named<QLabel>("lbCiclo");
    ASSERT_EQ(cycle->text(), "Iniciar ciclo");
    // Clicking the label starts cycle 1; the valid-code field waits for the first code.
    QTest::mouseClick(cycle, Qt::LeftButton);
    EXPECT_EQ(cycle->text(), "Ciclo:1");
    EXPECT_EQ(named<QLineEdit>("edCodValido")->text(), "Aguardando...");

    auto sim = terminal("127.0.0.5");
    // The first code ended by CR becomes the valid code.
    sim->send("7891");
    sim->send("\r");
    ASSERT_TRUE(waitUntil([&] { return named<QLineEdit>("edCodValido")->text() == "7891"; }));
    // The fake clock moves 250 ms, which shows up as the [00:00:00:250] time in the memo line; the
    // CR appears as the visible U+240D symbol.
    clock.advance(250);
    sim->send("0000\r");
    auto *errors = named<QListWidget>("lbErro");
    ASSERT_TRUE(waitUntil([&] { return errors->count() == 1; }));
    // The entry is stamped with the fixture clock's day, month, hour and minute.
    EXPECT_EQ(errors->item(0)->text(), "02/01-03:04:- 0000");
    EXPECT_TRUE(
        memo()->toPlainText().contains(QStringLiteral("Seq-003:  0000\u240d - [00:00:00:250]")))
        << memo()->toPlainText().toStdString();

    // Accepting the wrong code makes it valid.
    errors->setCurrentRow(0);
    // Double-clicking an error accepts it: it is joined to the valid code with "+", and the list
    // empties. After that, 0000 passes and only "1" is listed as an error.
    emit errors->itemDoubleClicked(errors->item(0));
    EXPECT_EQ(named<QLineEdit>("edCodValido")->text(), "0000+7891");
    EXPECT_EQ(errors->count(), 0);
    sim->send("0000\r1\r");
    ASSERT_TRUE(waitUntil([&] { return errors->count() == 1; }));
    EXPECT_EQ(errors->item(0)->text(), "02/01-03:04:- 1");

    // Saving writes the list with CRLF line ends to a file named after the clock's date and time,
    // and empties the list.
    named<QAction>("SalvarLog1")->trigger();
    EXPECT_EQ(errors->count(), 0);
    QFile saved(folders.program + "020126_0304_Log_Erro.txt");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "02/01-03:04:- 1\r\n");

    named<QAction>("SalvarLogcsv1")->trigger();
    QFile csv(folders.program + "Log.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Splitting on '\n' leaves the '\r' on each line; lines[1] is the terminal's row.
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], "127.0.0.5;02/01/26;03:04:05;------------;\r");

    // A second click ends the cycle and clears the valid code.
    QTest::mouseClick(cycle, Qt::LeftButton);
    EXPECT_EQ(cycle->text(), "Iniciar ciclo");
    EXPECT_EQ(named<QLineEdit>("edCodValido")->text(), "");
}

// Uses the same fixture with a 50 ms poll interval, set before the base SetUp reads it.
class SilentRoad : public MessagesRoad
{
protected:
    void SetUp() override
    {
        statusInterval = "50";
        MessagesRoad::SetUp();
    }
};

TEST_F(SilentRoad, SilentTerminalIsDroppedAfterTheLadderAndLogged)
{
    // Ticked so that the disconnection is written to Log.txt, which is checked at the end.
    named<QCheckBox>("cbCriaLog")->click();
    icmp.setAnswered(QStringLiteral("127.0.0.5"), 2);
    auto sim = terminal("127.0.0.5");
    // Its neighbour answers; it has a slot of its own (127.0.1.5 would share
    // slot 5, and its quick answers would keep resetting it).
    auto other = terminal("127.0.0.7");
    icmp.setAnswered(QStringLiteral("127.0.0.7"), 2);
    ASSERT_TRUE(waitUntil([&] { return icmp.requestCount(QStringLiteral("127.0.0.5")) >= 2; }));
    // It stops answering.
    sim->setSilent(true);
    icmp.setReply(QStringLiteral("127.0.0.5"), {EchoReply::Outcome::NoAnswer, 150, {}});
    ASSERT_TRUE(waitUntil(
        [&] { return core->server().FindConnection(QStringLiteral("127.0.0.5")) < 0; }, 10000))
        << [&] {
               std::string s;
               for (const EchoRequest &r : icmp.requests())
                   s += r.address.toStdString() + ":" + std::to_string(r.timeoutMs) + " ";
               return s + core->server().grid().cell(0, 3).toStdString();
           }();
    // The neighbour is still connected: only the silent terminal is dropped.
    EXPECT_GE(core->server().FindConnection(QStringLiteral("127.0.0.7")), 0);

    // Answered echoes use 200 ms. The test expects each unanswered echo to wait 200 ms longer than
    // the last, from 400 up to 1000, before the drop.
    QList<int> timeouts;
    for (const EchoRequest &r : icmp.requests()) {
        if (r.address == QLatin1String("127.0.0.5") && r.timeoutMs != 200)
            timeouts.append(r.timeoutMs);
    }
    EXPECT_EQ(timeouts, QList<int>({400, 600, 800, 1000}));
    QFile log(folders.program + "Log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log pads the address to a fixed width before "Desconectado".
    EXPECT_TRUE(log.readAll().contains("127.0.0.5                      Desconectado\r\n"));
}

TEST_F(MessagesRoad, ClosingTheWindowListsTheConnectedTerminalsInTheLog)
{
    named<QCheckBox>("cbCriaLog")->click();
    auto first = terminal("127.0.0.5");
    auto second = terminal("127.0.1.5");
    // Destroying the window writes the shutdown entry, followed by one "Terminais:" block for each
    // connected terminal, in the order they connected.
    window.reset();
    QFile log(folders.program + "Log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.endsWith("Sistema Desativado: 02/01 - 03:04:05            \r\n"
                              "\r\nTerminais:\r\n127.0.0.5\r\n"
                              "\r\nTerminais:\r\n127.0.1.5\r\n"))
        << text.constData();
}

} // namespace
