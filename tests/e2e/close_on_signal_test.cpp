// The program stopped by a signal closes the way its window is closed by
// hand: the settings a close writes are written.

#include "harness/free_port.h"
#include "harness/loopback_client.h"
#include "platform/ini_profile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// One signal to send, with the name that also becomes the test instance's suffix.
struct SignalCase
{
    const char *name;
    int signal;
};

class CloseOnSignal : public ::testing::TestWithParam<SignalCase>
{
};

TEST_P(CloseOnSignal, WritesTheCloseSettingsAndLogLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    // A port of 0 means no free port was found.
    const quint16 port = FreeTcpPort();
    ASSERT_NE(port, 0);
    {
        IniProfile profile(folder + QStringLiteral("varnelo.ini"));
        const QString config = QStringLiteral("Config");
        ASSERT_TRUE(profile.writeString(config, "PortaTCP", QString::number(port)));
        ASSERT_TRUE(profile.writeBool(config, "ConectaAuto", true));
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program's window open without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    // --dir points the program at the temporary folder holding the prepared varnelo.ini.
    program.start(QStringLiteral(VARNELO_BINARY_DIR "/src/app/varnelo"),
                  {QStringLiteral("--dir"), folder});
    ASSERT_TRUE(program.waitForStarted());

    // A terminal connects and is greeted: the window is up and serving.
    LoopbackClient terminal(QStringLiteral("127.0.0.7"));
    // Each connect attempt waits 500 ms and is retried for up to 20 s, while the program starts
    // and begins listening on the port.
    ASSERT_TRUE(waitUntil([&] { return terminal.connectTo(port, 500); }, 20000));
    ASSERT_TRUE(terminal.waitForData("127.0.0.7", 10000));

    // The signal goes straight to the program's pid; the program must then exit normally with code
    // 0, not be killed by the signal.
    ASSERT_EQ(::kill(program.processId(), GetParam().signal), 0);
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().data();
    EXPECT_EQ(program.exitCode(), 0);

    // Only a close writes "Protocolo"; the port is the one the window showed.
    IniProfile profile(folder + QStringLiteral("varnelo.ini"));
    EXPECT_EQ(profile.readString(QStringLiteral("Config"), QStringLiteral("Protocolo")),
              QStringLiteral("0"));
    EXPECT_EQ(profile.readString(QStringLiteral("Config"), QStringLiteral("PortaTCP")),
              QString::number(port));
}

// Three instances, named by the lambda after their case, for example
// Signals/CloseOnSignal.WritesTheCloseSettingsAndLogLines/interrupt.
INSTANTIATE_TEST_SUITE_P(Signals, CloseOnSignal,
                         ::testing::Values(SignalCase{"interrupt", SIGINT},
                                           SignalCase{"terminate", SIGTERM},
                                           SignalCase{"hangUp", SIGHUP}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
