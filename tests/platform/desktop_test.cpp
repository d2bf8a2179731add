// The system desktop: folders and files go to xdg-open, each tool to the first
// installed program of its kind, and nothing starts when none is there.

#include "harness/loopback_client.h"
#include "platform/desktop.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts fake desktop programs alone on PATH (the real ones would open windows)
// and records the arguments each got.
class FakeTools
{
public:
    // Each fake tool is a shell script that writes its arguments one per line to a .tmp file and
    // then renames it to <tool>.args. The rename means a reader never sees a half-written list.
    // The script sets its own PATH so that printf and mv are still found while the test's PATH
    // holds only the fake folder.
    explicit FakeTools(const QStringList &tools) : m_oldPath(qgetenv("PATH"))
    {
        for (const QString &tool : tools) {
            QFile script(m_dir.path() + QLatin1Char('/') + tool);
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\nPATH=/usr/bin:/bin\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                         "mv \"$0.args.tmp\" \"$0.args\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // PATH is replaced, not extended, so no real program of the same kind can be picked. An
        // empty tool list therefore leaves nothing at all to start.
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    // Copying is deleted so that two objects can never both put back the same saved PATH.
    ~FakeTools() { qputenv("PATH", m_oldPath); }
    FakeTools(const FakeTools &) = delete;
    FakeTools &operator=(const FakeTools &) = delete;

    // The arguments the tool was started with, one a line, once it has run.
    QByteArray argumentsOf(const QString &tool) const
    {
        const QString path = m_dir.path() + QLatin1Char('/') + tool + QStringLiteral(".args");
        // The tool runs asynchronously, so this waits up to 10 s for the .args file. If the file
        // never appears, the result is "(not started)", which matches no expected argument list.
        waitUntil([&] { return QFile::exists(path); }, 10000);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not started)");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

TEST(SystemDesktop, FoldersAndFilesOpenWithTheDesktopBlanksIncluded)
{
    FakeTools tools({"xdg-open"});
    SystemDesktop desktop;
    ASSERT_TRUE(desktop.openFolder(QStringLiteral("/srv/Varnelo dir/")));
    // A path with a blank and a trailing slash must arrive as one argument, exactly as given.
    EXPECT_EQ(tools.argumentsOf("xdg-open"), "/srv/Varnelo dir/\n");
}

TEST(SystemDesktop, FileOpensWithTheDesktop)
{
    FakeTools tools({"xdg-open"});
    SystemDesktop desktop;
    ASSERT_TRUE(desktop.openFile(QStringLiteral("/srv/Varnelo/Comandos.txt")));
    EXPECT_EQ(tools.argumentsOf("xdg-open"), "/srv/Varnelo/Comandos.txt\n");
}

struct ToolCase
{
    const char *name;
    Desktop::Tool tool;
    QStringList installed;
    const char *expectedProgram;
    // An empty value means the program was started with no arguments at all.
    QByteArray expectedArguments;
};

void PrintTo(const ToolCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesktopTool : public ::testing::TestWithParam<ToolCase>
{
};

TEST_P(DesktopTool, StartsTheFirstInstalledCounterpart)
{
    const ToolCase &c = GetParam();
    FakeTools tools(c.installed);
    SystemDesktop desktop;
    // If runTool starts some other program than the expected one, argumentsOf times out and
    // returns "(not started)", so the wrong choice fails.
    ASSERT_TRUE(desktop.runTool(c.tool));
    EXPECT_EQ(tools.argumentsOf(QString::fromLatin1(c.expectedProgram)), c.expectedArguments);
}

// The installed lists fix the preference order. In deviceManagerPreferred the second-listed
// program is chosen over the first. A settings panel used as the fallback for network connections
// is given the argument network.
INSTANTIATE_TEST_SUITE_P(
    Tools, DesktopTool,
    ::testing::Values(
        ToolCase{"deviceManager", Desktop::Tool::DeviceManager, {"hardinfo"}, "hardinfo", ""},
        ToolCase{"deviceManagerPreferred",
                 Desktop::Tool::DeviceManager,
                 {"kinfocenter", "hardinfo2"},
                 "hardinfo2",
                 ""},
        ToolCase{"networkEditorPreferred",
                 Desktop::Tool::NetworkConnections,
                 {"nm-connection-editor", "gnome-control-center"},
                 "nm-connection-editor",
                 ""},
        ToolCase{"networkSettingsPanel",
                 Desktop::Tool::NetworkConnections,
                 {"gnome-control-center"},
                 "gnome-control-center",
                 "network\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SystemDesktop, NothingStartsWithoutTheProgramOrWithoutAPath)
{
    // With nothing on PATH, every call must report false instead of pretending to start something.
    FakeTools none({});
    SystemDesktop desktop;
    EXPECT_FALSE(desktop.openFolder(QStringLiteral("/tmp")));
    EXPECT_FALSE(desktop.openFile(QStringLiteral("/tmp/x.txt")));
    EXPECT_FALSE(desktop.runTool(Desktop::Tool::DeviceManager));
    EXPECT_FALSE(desktop.runTool(Desktop::Tool::NetworkConnections));

    // With the opener present, an empty or blank path is still refused. This inner FakeTools is
    // destroyed before the outer one, so PATH is restored in the right order.
    FakeTools opener({"xdg-open"});
    EXPECT_FALSE(desktop.openFolder(QString()));
    EXPECT_FALSE(desktop.openFile(QStringLiteral("  ")));
}
