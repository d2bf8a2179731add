// A signal closes the main window the way a person does: the close-time
// log lines are written, with the terminals still connected.

#include "app/termination_signals.h"
#include "harness/main_window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QSignalSpy>
#include <csignal>

namespace {

class CloseOnSignalTest : public MainWindowTest
{
};

TEST_F(CloseOnSignalTest, TerminateWritesTheLogLinesOfAClose)
{
    ASSERT_NO_FATAL_FAILURE(openListening());
    LoopbackClient terminal(QStringLiteral("127.0.0.9"));
    ASSERT_TRUE(terminal.connectTo(port));
    ASSERT_TRUE(terminal.waitForData("127.0.0.9"));
    named<QCheckBox>("cbCriaLog")->setChecked(true);

    CloseOnTerminationSignals(*window);
    QSignalSpy ended(window.get(), &TfmVarnelo::applicationEndRequested);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return !ended.isEmpty(); }));
    EXPECT_FALSE(window->isVisible());
    window.reset(); // as main() does once the event loop has ended

    QFile log(folders.program + QStringLiteral("Log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("Sistema Desativado: ")) << lines.data();
    EXPECT_TRUE(lines.contains("\r\nTerminais:\r\n127.0.0.9")) << lines.data();
}

} // namespace
