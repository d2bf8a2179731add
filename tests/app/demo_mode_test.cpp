/*
 * Tests DemoMode and TerminationSignals. DemoMode prepares a program folder whose varnelo.ini
 * turns on Conecta Auto and holds a free TCP port, then starts simulated terminals against a main
 * window. TerminationSignals turns SIGINT, SIGTERM and SIGHUP into calls made later on the event
 * loop. In every test, prepare runs before programFolder, port or start is used. The window test
 * waits for the window's server to listen before calling start, then follows the path from the
 * terminals through the status grid into the memo.
 */
#include "app/demo_mode.h"
#include "app/termination_signals.h"
#include "demo_terminals.h"
#include "harness/main_window_fixture.h"
#include "platform/ini_profile.h"
#include "server/display_lines.h"
#include "server/status_grid_model.h"
#include "server/terminal_server.h"

#include <QCheckBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <algorithm>
#include <csignal>

namespace {

// Reads one [Config] key from the varnelo.ini in folder. The file name is appended directly, so
// folder must already end with a separator.
QString configValue(const QString &folder, const char *key)
{
    IniProfile profile(folder + QStringLiteral("varnelo.ini"));
    return profile.readString(QStringLiteral("Config"), QString::fromLatin1(key));
}

} // namespace

// With no folder given, prepare makes a fresh demo- folder under the root. The folder is checked
// inside the scope, and its removal is checked after DemoMode is destroyed.
TEST(DemoModeFolder, NewFolderUnderTheTemporaryRootHoldsAutoStartAndAFreePort)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString folder;
    {
        DemoMode demo;
        QString error;
        ASSERT_TRUE(demo.prepare({}, root.path(), &error)) << error.toStdString();
        folder = demo.programFolder();
        EXPECT_TRUE(folder.startsWith(root.path() + QStringLiteral("/demo-")));
        EXPECT_EQ(configValue(folder, "ConectaAuto"), QStringLiteral("1"));
        // The stored port must equal port(), so the window reads the same port the demo reports.
        EXPECT_EQ(configValue(folder, "PortaTCP"), QString::number(demo.port()));
        // A normal first start's keys are there, so the window does not redo it.
        EXPECT_EQ(configValue(folder, "Retry"), QStringLiteral("4"));
        // Binding the port here shows that nothing held port() at that moment. This works only
        // because no window is listening on it yet.
        QTcpServer server;
        EXPECT_TRUE(server.listen(QHostAddress::AnyIPv4, demo.port()));
    }
    // The folder was the demo's own: nothing is left behind.
    EXPECT_FALSE(QDir(folder).exists());
}

// A folder passed in is used as it is. Its other keys survive, PortaTCP and ConectaAuto are
// overwritten, and the settings file is still there after destruction.
TEST(DemoModeFolder, GivenFolderKeepsItsOtherSettingsAndStays)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path() + QStringLiteral("/mine/");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        IniProfile profile(folder + QStringLiteral("varnelo.ini"));
        ASSERT_TRUE(profile.writeString(QStringLiteral("Config"), QStringLiteral("Retry"),
                                        QStringLiteral("9")));
        // This stored port is expected to be replaced by the demo's own port.
        ASSERT_TRUE(profile.writeString(QStringLiteral("Config"), QStringLiteral("PortaTCP"),
                                        QStringLiteral("1001")));
    }
    {
        DemoMode demo;
        QString error;
        ASSERT_TRUE(demo.prepare(folder, QString(), &error)) << error.toStdString();
        EXPECT_EQ(demo.programFolder(), folder);
        EXPECT_EQ(configValue(folder, "Retry"), QStringLiteral("9"));
        EXPECT_EQ(configValue(folder, "PortaTCP"), QString::number(demo.port()));
        EXPECT_EQ(configValue(folder, "ConectaAuto"), QStringLiteral("1"));
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("varnelo.ini")));
}

// Two failures are checked: a root that is a regular file, and a given folder beneath such a file.
// Both make prepare return false with a message, and the second message contains "cannot create".
TEST(DemoModeFolder, UnwritableRootIsReported)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A file where the folder should go cannot hold a demo folder.
    const QString blocked = root.path() + QStringLiteral("/file");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    DemoMode demo;
    QString error;
    EXPECT_FALSE(demo.prepare({}, blocked, &error));
    EXPECT_FALSE(error.isEmpty());
    QString dirError;
    EXPECT_FALSE(demo.prepare(blocked + QStringLiteral("/sub"), QString(), &dirError));
    EXPECT_TRUE(dirError.contains(QStringLiteral("cannot create")));
}

using DemoModeWindowTest = MainWindowTest;

// What the newcomer sees: the window starts its server by itself, the three
// terminals fill the grid and their keys run through the memo.
TEST_F(DemoModeWindowTest, TerminalsFillTheGridAndTheirKeysReachTheMemo)
{
    // The fake host gets an empty ARP list, so no ARP entry feeds the grid.
    host.arp = QList<ArpEntry>();
    DemoMode demo;
    QString error;
    ASSERT_TRUE(demo.prepare({}, dirs.folders().temp, &error)) << error.toStdString();
    // The window must read the demo's settings, so the program folder is swapped before open().
    folders.program = demo.programFolder();
    TfmVarnelo &w = open();
    w.show();
    w.activateWindow();
    // Conecta Auto in the demo's settings starts the server on its own; nothing here presses
    // Iniciar.
    ASSERT_TRUE(waitUntil([&] { return core->server().isListening(); }, 10000))
        << "Conecta Auto did not start the server";

    ASSERT_TRUE(demo.start(w, 3, &error)) << error.toStdString();
    demo.terminals()->setTypingPause(20, 60);
    EXPECT_TRUE(named<QCheckBox>("cbRecebe")->isChecked());

    // The grid's row order is not fixed, so its Ip column is sorted before it is compared with the
    // three addresses.
    const QStringList addresses{"127.0.0.11", "127.0.0.12", "127.0.0.13"};
    const StatusGridModel &grid = core->server().grid();
    ASSERT_TRUE(waitUntil(
        [&] {
            if (grid.rowCount() != 3)
                return false;
            QStringList seen = grid.column(StatusGridModel::Column::Ip);
            seen.sort();
            return seen == addresses;
        },
        15000))
        << grid.rowCount();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid.cell(r, StatusGridModel::Column::Mac), QStringLiteral("MAC.DESC"));

    // Every terminal types in turn; each key shows as its own memo line.
    ASSERT_TRUE(waitUntil(
        [&] {
            // A terminal counts as having typed once any one key of DemoTerminals::kKeys shows as
            // a ReceivedLine for its address; not every key has to arrive.
            const QStringList lines = memoLines();
            for (const QString &address : addresses) {
                const bool typed = std::any_of(
                    DemoTerminals::kKeys.begin(), DemoTerminals::kKeys.end(), [&](char key) {
                        return lines.contains(ReceivedLine(address, QByteArray(1, key)));
                    });
                if (!typed)
                    return false;
            }
            return true;
        },
        15000))
        << memoLines().join(QLatin1Char('\n')).toStdString();

    // The window's own greeting reached each terminal's display.
    for (SimTerminal *t : demo.terminals()->terminals())
        EXPECT_TRUE(t->received().contains(t->settings().source.toString().toLatin1()))
            << t->name().toStdString();
}

// Ctrl+C or kill reach the event loop instead of ending the process, and
// the default comes back once the watcher goes.
TEST(TerminationSignalsTest, SignalsRunTheHandlerOnTheEventLoop)
{
    // Each signal gets a fresh watcher. Once the watcher's scope ends, the signal's handler must
    // be back to SIG_DFL.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        int calls = 0;
        {
            TerminationSignals watcher([&calls] { ++calls; });
            ASSERT_TRUE(watcher.isActive());
            ASSERT_EQ(::raise(signal), 0);
            // raise returns after the handler has run, so calls still being 0 shows that the
            // callback was deferred rather than run inside the handler.
            EXPECT_EQ(calls, 0) << "ran inside the signal handler";
            // The count can reach 1 only once the event loop runs the deferred callback.
            EXPECT_TRUE(waitUntil([&] { return calls == 1; }));
        }
        // Passing a null new action only reads the current disposition.
        struct sigaction current = {};
        ASSERT_EQ(::sigaction(signal, nullptr, &current), 0);
        EXPECT_EQ(current.sa_handler, SIG_DFL);
    }
}
