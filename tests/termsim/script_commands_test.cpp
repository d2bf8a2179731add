// The script commands that act on a whole terminal, run against a loopback
// server: switching the printers' replies, a reboot that takes the terminal
// and its ports away for a while, card reads, and messages of a fingerprint
// module the terminal may not have.

#include "greeting_server.h"
#include "harness/free_port.h"
#include "harness/loopback_client.h"
#include "network/net_config_frame.h"
#include "script_runner.h"
#include "sim_unit.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A generous wait for connections, greetings and replies; run() allows three times this for a
// script.
constexpr int kTimeoutMs = 8000;

class ScriptCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The runner writes its reports into these buffers, which the tests read with data().
        out.open(QIODevice::ReadWrite);
        err.open(QIODevice::ReadWrite);
    }

    // A terminal at address with settings changed by adjust, connected and greeted.
    void startUnits(const QList<std::pair<QString, std::function<void(SimUnitSettings &)>>> &specs)
    {
        QList<SimUnit *> list;
        for (const auto &[address, adjust] : specs) {
            SimUnitSettings s;
            // Terminals are numbered from 1 in the order given, which is how scripts and error
            // lines name them.
            s.terminal.number = int(units.size()) + 1;
            s.terminal.source = QHostAddress(address);
            s.terminal.port = server.port();
            s.terminal.reconnectDelayMs = 100;
            // adjust runs last, so it can override any value set above.
            adjust(s);
            units.push_back(std::make_unique<SimUnit>(s));
            QString error;
            ASSERT_TRUE(units.back()->open(&error)) << error.toStdString();
            ASSERT_TRUE(units.back()->start(&error)) << error.toStdString();
            list.append(units.back().get());
        }
        // The greeting server writes each terminal's own address to it, so seeing that address
        // means the terminal is connected and greeted.
        for (const auto &u : units) {
            const QByteArray address = u->terminal().settings().source.toString().toLatin1();
            ASSERT_TRUE(
                waitUntil([&] { return u->terminal().received().contains(address); }, kTimeoutMs));
        }
        // The runner is built only after every unit is up, over all of them in order.
        runner = std::make_unique<ScriptRunner>(list, &out, &err);
    }

    // Runs the lines; true once they all ran without ending the run.
    bool run(const QByteArray &script)
    {
        // The spy is made before loading so that an inputDone emitted during the run is caught.
        QSignalSpy done(runner.get(), &ScriptRunner::inputDone);
        // The comma expression calls endInput, which returns nothing, and keeps the && chain true.
        // A failed load skips both endInput and the wait.
        return runner->load(script) && (runner->endInput(), true) &&
               waitUntil([&] { return !done.isEmpty(); }, 3 * kTimeoutMs);
    }

    // The server's side of the terminal's newest connection.
    QTcpSocket *peer(const QString &address) const
    {
        // The loop does not stop at the first match, so the last connection from address, the
        // newest, wins.
        QTcpSocket *found = nullptr;
        for (const auto &p : server.peers()) {
            if (p.address == address && p.socket)
                found = p.socket;
        }
        return found;
    }

    // Counts every connection ever made from address, closed ones too, since peers() keeps them
    // all.
    int connectionsFrom(const QString &address) const
    {
        int n = 0;
        for (const auto &p : server.peers())
            n += p.address == address ? 1 : 0;
        return n;
    }

    static bool answers(const QString &address, quint16 port)
    {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(address), port);
        // Waits until the attempt leaves ConnectingState; a refused port ends unconnected.
        waitUntil([&] { return probe.state() != QAbstractSocket::ConnectingState; }, kTimeoutMs);
        return probe.state() == QAbstractSocket::ConnectedState;
    }

    // READY ends every greeting, so a terminal back from a reboot can be seen greeted again.
    GreetingServer server{"READY"};
    std::vector<std::unique_ptr<SimUnit>> units;
    QBuffer out;
    QBuffer err;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptCommandsTest, PrinterSwitchChangesTheReplyFrames)
{
    // Both terminals use protocol mode, and the second has no printer.
    ASSERT_NO_FATAL_FAILURE(startUnits({
        {"127.0.0.41", [](SimUnitSettings &s) { s.terminal.protocol = true; }},
        {"127.0.0.42",
         [](SimUnitSettings &s) {
             s.terminal.protocol = true;
             s.devices.printer = false;
         }},
    }));
    const QString address = QStringLiteral("127.0.0.41");
    QByteArray expected;
    const struct
    {
        const char *command;
        QByteArray reply;
    } steps[] = {
        {"printer refuse", PeripheralDevices::kRefusal},
        {"printer silent", {}},
        {"printer ack", PeripheralDevices::kAcknowledge},
    };
    // For each reply mode: pick terminal 1, set the mode, send a print frame, then send a display
    // marker.
    for (const auto &step : steps) {
        ASSERT_TRUE(run(QByteArray("terminal 1\n") + step.command + '\n')) << step.command;
        peer(address)->write("\x02Pxy\x03");
        // The marker's echo shows the print frame was read before it.
        expected += step.reply + step.reply;
        peer(address)->write("\x1b[H\x1b[J" + QByteArray(step.command));
        ASSERT_TRUE(
            waitUntil([&] { return units[0]->terminal().display().text().contains(step.command); },
                      kTimeoutMs));
        // A short pause lets any late reply bytes reach the server before the comparison.
        QTest::qWait(100);
        EXPECT_EQ(server.receivedFrom(address).toHex(' '), expected.toHex(' ')) << step.command;
    }
    EXPECT_EQ(err.data(), "");

    // A terminal without printers says so and stays as it was; the runner
    // counts lines across everything it was given (six lines so far).
    ASSERT_TRUE(run("terminal all\nprinter refuse\n"));
    EXPECT_EQ(err.data(), "line 8: terminal 2 (127.0.0.42) has no printer\n");
    // Terminal 1 still takes the setting even though terminal 2 reports an error.
    EXPECT_EQ(units[0]->devices().settings().printerReply,
              PeripheralSettings::PrinterReply::Refuse);
}

TEST_F(ScriptCommandsTest, RebootTakesTheTerminalAndItsPortsAwayForThePause)
{
    // A free port for the config listener; zero would mean none was found.
    const quint16 configPort = FreeTcpPort();
    ASSERT_NE(configPort, 0);
    ASSERT_NO_FATAL_FAILURE(startUnits({
        {"127.0.0.43",
         [configPort](SimUnitSettings &s) {
             s.configPort = true;
             s.configPortNumber = configPort;
             s.terminal.mac = QStringLiteral("02B4E6000043");
             // The terminal's own restart pause, which a bare reboot uses.
             s.rebootMs = 600;
         }},
    }));
    const QString address = QStringLiteral("127.0.0.43");
    ASSERT_TRUE(answers(address, configPort));
    ASSERT_TRUE(answers(address, kNetConfigPort));

    // The terminal's own restart time, then one given on the line.
    for (const auto &[line, pauseMs] : {std::pair<QByteArray, int>{"reboot", 600},
                                        std::pair<QByteArray, int>{"reboot 300", 300}}) {
        const int before = connectionsFrom(address);
        // peer gives the connection in use before the reboot, which must close on the server's
        // side.
        QTcpSocket *old = peer(address);
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(run(line + '\n'));
        EXPECT_TRUE(waitUntil([&] { return old->state() == QAbstractSocket::UnconnectedState; },
                              kTimeoutMs))
            << "the server sees the connection close";
        // While the terminal is down, neither its config port nor the net config port accepts a
        // connection.
        EXPECT_FALSE(answers(address, configPort)) << line.constData();
        EXPECT_FALSE(answers(address, kNetConfigPort)) << line.constData();
        EXPECT_TRUE(units[0]->terminal().display().text().trimmed().isEmpty())
            << "the display goes blank";

        // One new connection from the address marks the end of the pause, which must take at least
        // pauseMs from the start.
        ASSERT_TRUE(waitUntil([&] { return connectionsFrom(address) == before + 1; }, kTimeoutMs))
            << line.constData();
        EXPECT_GE(clock.elapsed(), pauseMs) << line.constData();
        EXPECT_TRUE(answers(address, configPort)) << line.constData();
        EXPECT_TRUE(answers(address, kNetConfigPort)) << line.constData();
        EXPECT_TRUE(waitUntil(
            [&] { return units[0]->terminal().display().text().contains("READY"); }, kTimeoutMs))
            << "greeted again";
    }
    EXPECT_EQ(err.data(), "");
}

TEST_F(ScriptCommandsTest, CardReadArrivesAsTextAndCr)
{
    ASSERT_NO_FATAL_FAILURE(startUnits({{"127.0.0.44", [](SimUnitSettings &) {}}}));
    // <48> is a byte given in decimal, the character '0', so the second read sends 012 and then
    // CR.
    ASSERT_TRUE(run("card 0004521987\ncard <48>12\n"));
    EXPECT_TRUE(waitUntil(
        [&] { return server.receivedFrom(QStringLiteral("127.0.0.44")) == "0004521987\r012\r"; },
        kTimeoutMs))
        << server.receivedFrom(QStringLiteral("127.0.0.44")).toStdString();
}

TEST_F(ScriptCommandsTest, FingerprintMessagesNeedAModule)
{
    ASSERT_NO_FATAL_FAILURE(startUnits({
        {"127.0.0.45", [](SimUnitSettings &) {}},
        {"127.0.0.46", [](SimUnitSettings &s) { s.biometric = false; }},
    }));
    // Both lines go to every terminal. Terminal 1 has the default module and sends each message,
    // while terminal 2 only reports.
    ASSERT_TRUE(run("terminal all\nbio finger\nbio card 1 77\n"));
    // bio finger gives "#F_OK" and CR, and bio card 1 77 gives "CP1:77" and 0x03.
    EXPECT_TRUE(waitUntil(
        [&] { return server.receivedFrom(QStringLiteral("127.0.0.45")) == "#F_OK\rCP1:77\x03"; },
        kTimeoutMs))
        << server.receivedFrom(QStringLiteral("127.0.0.45")).toStdString();
    EXPECT_EQ(err.data(),
              "line 2: terminal 2 (127.0.0.46) has no biometric module; nothing sent\n"
              "line 3: terminal 2 (127.0.0.46) has no biometric module; nothing sent\n");
    EXPECT_EQ(server.receivedFrom(QStringLiteral("127.0.0.46")), "");
}

} // namespace
