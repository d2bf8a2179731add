// Starting programs from the program's Windows command lines: the listings
// written for arp/ipconfig lines, desktop tools, plain programs and RunHidden's
// time limit.

#include "harness/loopback_client.h"
#include "platform/command_runner.h"
#include "platform/local_addresses.h"
#include "platform/windows_command_line.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Absolute path of a fixture under the source tree, so it does not depend on the directory the
// tests run from.
QString dataPath(const char *name)
{
    return QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/") + QLatin1String(name);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, so a content check fails rather than the
    // helper stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT in a void helper returns only from the helper; the failure is recorded, but the
    // calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

SystemCommandRunner fixtureRunner()
{
    // A runner whose ARP and route tables come from the fixtures, so arp listings have known
    // content on any machine.
    return SystemCommandRunner({dataPath("proc_net_arp.txt"), dataPath("proc_net_route.txt")});
}

// A folder whose name holds a blank, as user folders often do.
struct Workspace
{
    QTemporaryDir root;
    QString dir;
    // root must stay declared before dir, because dir's initialiser reads root.path(). The
    // blank-containing subfolder is made here and goes away with root.
    Workspace() : dir(root.path() + QStringLiteral("/a folder")) { QDir().mkpath(dir); }
    [[nodiscard]] QString file(const QString &name) const { return dir + QLatin1Char('/') + name; }
};

// Puts fake desktop tools first on PATH (the real ones would open windows)
// and records the arguments each got.
class FakeTools
{
public:
    // Saves PATH, then replaces it with only the fake tools' folder, so any tool not listed cannot
    // be found.
    explicit FakeTools(const QStringList &tools) : m_oldPath(qgetenv("PATH"))
    {
        for (const QString &tool : tools) {
            const QString path = m_dir.path() + QLatin1Char('/') + tool;
            QFile script(path);
            script.open(QIODevice::WriteOnly);
            // Each script sets its own PATH for the commands it uses and writes its arguments one
            // per line to a .tmp file. It then renames that file to .args, so a reader waiting for
            // .args never sees a half-written list.
            script.write("#!/bin/sh\nPATH=/usr/bin:/bin\n"
                         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                         "mv \"$0.args.tmp\" \"$0.args\"\n");
            script.close();
            // Owner-only execute permission is enough for this test process to start the script.
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", m_dir.path().toLocal8Bit());
    }
    // Restores the saved PATH so later tests see the real tools again.
    ~FakeTools() { qputenv("PATH", m_oldPath); }

    // The arguments the tool was started with, one a line, once it has run.
    QByteArray argumentsOf(const QString &tool) const
    {
        const QString path = m_dir.path() + QLatin1Char('/') + tool + QStringLiteral(".args");
        // Waits, up to the 5000 limit, for the .args file that appears only when the script has
        // finished. If it never appears, readFile returns empty bytes and the comparison fails.
        waitUntil([&] { return QFile::exists(path); }, 5000);
        return readFile(path);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

} // namespace

// --- reading the command lines ---------------------------------------------

struct ParseCase
{
    const char *name;
    const char *line;
    WindowsCommand::Kind kind;
    // Output file for listings and redirections, or the opened document for OpenDocument; empty
    // when there is none.
    const char *path;
    // True for '>>', which appends; false for '>' or for no redirection.
    bool append;
    QStringList program; // program and arguments, for Kind::Program
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(CommandLineParse, RecognisesWhatTheLineAsksFor)
{
    const ParseCase &c = GetParam();
    // Parses one line and checks its kind, target path and append flag. For Program it also checks
    // the program followed by its arguments.
    const WindowsCommand command = parseWindowsCommand(QString::fromUtf8(c.line));
    // Kinds are compared as int so gtest can print them on failure without a printer for the enum.
    EXPECT_EQ(int(command.kind), int(c.kind));
    EXPECT_EQ(command.path, QString::fromUtf8(c.path));
    EXPECT_EQ(command.append, c.append);
    if (c.kind == WindowsCommand::Kind::Program) {
        EXPECT_EQ(QStringList(command.program) + command.arguments, c.program);
    }
}

using K = WindowsCommand::Kind;
// The interpreter names cmd, CMD, Cmd.Exe and COMMAND.COM are recognised in any case, together
// with /c or /k, and quotes around the whole inner command are dropped. ARP /A counts as an arp
// listing. A redirection target may be quoted, or may run to the end of the line with blanks
// inside it. A '>' inside quotes is an ordinary argument. An interpreter with nothing after it, or
// a blank line, gives Empty.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineParse,
    ::testing::Values(
        ParseCase{"cmdKeepQuotedArp",
                  R"(cmd /k "arp -a > /tmp/v/TEMPMAC.txt")",
                  K::ArpListing,
                  "/tmp/v/TEMPMAC.txt",
                  false,
                  {}},
        ParseCase{"commandComQuotedPath",
                  R"(COMMAND.COM /c arp -a >> "/tmp/a b/T.txt")",
                  K::ArpListing,
                  "/tmp/a b/T.txt",
                  true,
                  {}},
        ParseCase{"upperCmdUnquotedPathWithBlank",
                  "CMD /c arp -a >> /tmp/a b/T.txt",
                  K::ArpListing,
                  "/tmp/a b/T.txt",
                  true,
                  {}},
        ParseCase{"lowerCommandCom",
                  "command.com /c arp -a >> /tmp/T.txt",
                  K::ArpListing,
                  "/tmp/T.txt",
                  true,
                  {}},
        ParseCase{"mixedCaseExe",
                  R"(Cmd.Exe /K "ARP /A>/tmp/T.txt")",
                  K::ArpListing,
                  "/tmp/T.txt",
                  false,
                  {}},
        ParseCase{"arpWithoutRedirection", "cmd /c arp -a", K::ArpListing, "", false, {}},
        ParseCase{"ipconfig",
                  R"(cmd /k "ipconfig /all > /tmp/NetInfo.txt")",
                  K::IpconfigListing,
                  "/tmp/NetInfo.txt",
                  false,
                  {}},
        ParseCase{"explorer",
                  "explorer.exe /home/t/Varnelo/",
                  K::OpenDocument,
                  "/home/t/Varnelo/",
                  false,
                  {}},
        ParseCase{"explorerBareWord",
                  "Explorer /home/t/my files",
                  K::OpenDocument,
                  "/home/t/my files",
                  false,
                  {}},
        ParseCase{"notepadQuoted",
                  R"(NOTEPAD.EXE "/home/t/Comandos.txt")",
                  K::OpenDocument,
                  "/home/t/Comandos.txt",
                  false,
                  {}},
        ParseCase{"deviceManager", "devmgmt.msc", K::DeviceManager, "", false, {}},
        ParseCase{"networkConnections", "cmd /k ncpa.cpl", K::NetworkConnections, "", false, {}},
        ParseCase{
            "programWithQuotedArgument", R"(sleep "5")", K::Program, "", false, {"sleep", "5"}},
        ParseCase{"wrappedProgramRedirected",
                  R"(cmd /c echo "a b" c > /tmp/o.txt)",
                  K::Program,
                  "/tmp/o.txt",
                  false,
                  {"echo", "a b", "c"}},
        ParseCase{"quotedGreaterThanIsNoRedirection",
                  R"(printf "%s" ">x")",
                  K::Program,
                  "",
                  false,
                  {"printf", "%s", ">x"}},
        ParseCase{"interpreterAlone", "cmd /k", K::Empty, "", false, {}},
        ParseCase{"blank", "   ", K::Empty, "", false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- arp and ipconfig listings --------------------------------------------

struct ArpLineCase
{
    const char *name;
    const char *line; // %1 = the file
    // Whether the line uses '>>', which decides whether the old first line must survive.
    bool append;
    // True to run the line through runHidden, false for startHidden.
    bool viaRunHidden;
};

void PrintTo(const ArpLineCase &c, std::ostream *os)
{
    *os << c.name;
}

class ArpCommandLine : public ::testing::TestWithParam<ArpLineCase>
{
};

TEST_P(ArpCommandLine, WritesTheNeighbourTableListing)
{
    const ArpLineCase &c = GetParam();
    Workspace space;
    const QString target = space.file(QStringLiteral("TEMPMAC.txt"));
    // Pre-filled with a known line so truncation by '>' and appending by '>>' can be told apart.
    writeFile(target, "earlier\r\n");

    SystemCommandRunner runner = fixtureRunner();
    const QString line = QString::fromUtf8(c.line).arg(target);
    // The file is read as soon as either call returns, so both paths must have written it by then.
    ASSERT_TRUE(c.viaRunHidden ? runner.runHidden(line, 996, true) : runner.startHidden(line));

    const QByteArray written = readFile(target);
    // With '>' the old content is gone; with '>>' it is still the first 9 bytes.
    EXPECT_EQ(written.startsWith("earlier\r\n"), c.append);
    // mid(9) skips exactly the 9 bytes of "earlier\r\n".
    const QByteArray listing = c.append ? written.mid(9) : written;
    // The listing opens with an empty CR LF line, then an interface header.
    EXPECT_TRUE(listing.startsWith("\r\nInterface: "));
    // The labels hold bytes above 0x7F written as escapes, so the listing is checked as
    // single-byte text and not as UTF-8.
    EXPECT_TRUE(
        listing.contains("  Endere\xE7o IP           Endere\xE7o f\xEDsico       Tipo\r\n"));
    // Each row is the address, the MAC in dash form and a type word, aligned with spaces; the
    // static row must carry a different type word from the dynamic one.
    EXPECT_TRUE(listing.contains("  192.168.0.1           00-1a-2b-3c-4d-5e     din\xE2mico\r\n"));
    EXPECT_TRUE(listing.contains("  192.168.0.50          02-a0-c1-d2-e1-23     est\xE1tico\r\n"));
    EXPECT_FALSE(listing.contains("192.168.0.99")) << "incomplete entries are not listed";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ArpCommandLine,
    ::testing::Values(ArpLineCase{"cmdKeep", "cmd /k \"arp -a > %1\"", false, true},
                      ArpLineCase{"commandComQuoted", "COMMAND.COM /c arp -a >> \"%1\"", true,
                                  false},
                      ArpLineCase{"cmdQuoted", "CMD /c arp -a >> \"%1\"", true, false},
                      ArpLineCase{"commandComBare", "command.com /c arp -a >> %1", true, false},
                      ArpLineCase{"cmdBare", "CMD /c arp -a >> %1", true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArpCommandLine, EmptyNeighbourTableWritesTheNoEntriesLine)
{
    Workspace space;
    writeFile(space.file("empty_arp"),
              "IP address       HW type     Flags       HW address            Mask     Device\n");
    // An ARP file holding only the header gives no entries. The output must then match the
    // expected fixture byte for byte.
    SystemCommandRunner runner({space.file("empty_arp"), dataPath("proc_net_route.txt")});
    const QString target = space.file("TEMPMAC.txt");
    ASSERT_TRUE(runner.runHidden(QStringLiteral("cmd /k \"arp -a > %1\"").arg(target)));
    EXPECT_EQ(readFile(target), readFile(dataPath("arp-a-empty.txt")));
}

TEST(ArpCommandLine, UnwritableTargetIsReportedAsNotStarted)
{
    Workspace space;
    SystemCommandRunner runner = fixtureRunner();
    const QString target = space.file("missing folder/TEMPMAC.txt");
    // When the target's folder does not exist the call reports failure.
    EXPECT_FALSE(runner.runHidden(QStringLiteral("cmd /k \"arp -a > %1\"").arg(target)));
    // No file is left behind, so nothing was created on the way.
    EXPECT_FALSE(QFile::exists(target));
}

TEST(IpconfigCommandLine, WritesEveryLocalAddressWithMaskAndGatewayLabels)
{
    Workspace space;
    const QString target = space.file("NetInfo.txt");
    SystemCommandRunner runner; // the real interfaces and routes
    // The runner here uses the machine's real interfaces and routes, so the expected addresses
    // come from SystemHostInfo too.
    ASSERT_TRUE(
        runner.runHidden(QStringLiteral("cmd /k \"ipconfig /all > %1\"").arg(target), 996, true));
    const QByteArray listing = readFile(target);
    EXPECT_TRUE(listing.startsWith("\r\nConfigura\xE7\xE3o de IP do Windows\r\n\r\n"));
    const QStringList addresses = SystemHostInfo().localAddresses();
    for (const QString &address : addresses) {
        // Each local address must appear as a " : " value followed by "(Preferencial)" and CR LF.
        const qsizetype at = listing.indexOf(" : " + address.toLatin1() + "(Preferencial)\r\n");
        ASSERT_GE(at, 0) << address.toStdString();
        // The mask and gateway labels are searched from the address onward, so they must come
        // after it in the listing, not merely somewhere in it.
        EXPECT_GT(listing.indexOf("M\xE1scara de Sub-rede", at), at);
        EXPECT_GT(listing.indexOf("Gateway Padr\xE3o", at), at);
    }
    if (addresses.isEmpty()) {
        EXPECT_FALSE(listing.contains("Adaptador")) << "only loopback here: no adapter";
    }
}

// --- desktop tools ----------------------------------------------------------

struct ToolCase
{
    const char *name;
    const char *line;
    // Tool names installed on PATH as fake scripts for this case.
    QStringList installed;
    // The tool that must have run. Where two are installed, this shows which one is preferred.
    const char *expectedTool;
    // Its expected arguments, each followed by '\n', or empty for no arguments.
    QByteArray expectedArguments;
};

void PrintTo(const ToolCase &c, std::ostream *os)
{
    *os << c.name;
}

class DesktopTool : public ::testing::TestWithParam<ToolCase>
{
};

TEST_P(DesktopTool, StartsTheInstalledCounterpart)
{
    const ToolCase &c = GetParam();
    // The FakeTools object lives for the whole test, so PATH is restored only after the arguments
    // have been read.
    FakeTools tools(c.installed);
    SystemCommandRunner runner;
    ASSERT_TRUE(runner.winExec(QString::fromUtf8(c.line), true));
    EXPECT_EQ(tools.argumentsOf(QString::fromUtf8(c.expectedTool)), c.expectedArguments);
}

// The explorer and Notepad lines both hand their path to the same opener, and the blank in the
// folder stays inside one argument. The device manager tool gets no arguments. The network line
// starts the first tool when both are installed and otherwise falls back to the second, which is
// given "network".
INSTANTIATE_TEST_SUITE_P(
    Tools, DesktopTool,
    ::testing::Values(ToolCase{"explorerFolder",
                               "explorer.exe /srv/Varnelo dir/",
                               {"xdg-open"},
                               "xdg-open",
                               "/srv/Varnelo dir/\n"},
                      ToolCase{"notepadFile",
                               "Notepad.exe /srv/Varnelo/Comandos.txt",
                               {"xdg-open"},
                               "xdg-open",
                               "/srv/Varnelo/Comandos.txt\n"},
                      ToolCase{"deviceManager", "devmgmt.msc", {"hardinfo"}, "hardinfo", ""},
                      ToolCase{"networkEditorPreferred",
                               "cmd /k ncpa.cpl",
                               {"nm-connection-editor", "gnome-control-center"},
                               "nm-connection-editor",
                               ""},
                      ToolCase{"networkSettingsPanel",
                               "cmd /k ncpa.cpl",
                               {"gnome-control-center"},
                               "gnome-control-center",
                               "network\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DesktopTool, AbsentToolStartsNothing)
{
    // PATH holds only an empty folder here, so no counterpart can be found.
    FakeTools none({});
    SystemCommandRunner runner;
    for (const char *line :
         {"explorer.exe /tmp", "Notepad.exe /tmp/x.txt", "devmgmt.msc", "cmd /k ncpa.cpl"}) {
        // Each call reports false instead of claiming a start.
        EXPECT_FALSE(runner.winExec(QString::fromLatin1(line), true)) << line;
        EXPECT_FALSE(runner.runHidden(QString::fromLatin1(line))) << line;
    }
    // shellExecute with the device-manager name fails the same way when its tool is absent.
    EXPECT_FALSE(runner.shellExecute(QStringLiteral("devmgmt.msc"), false));
}

TEST(DesktopTool, ShellExecuteOpensAnExistingFileWithTheDesktop)
{
    Workspace space;
    const QString document = space.file("Log.txt");
    writeFile(document, "x");
    FakeTools tools({"xdg-open", "hardinfo"});
    SystemCommandRunner runner;
    // An existing file is opened with its path as the single argument.
    ASSERT_TRUE(runner.shellExecute(document, true));
    EXPECT_EQ(tools.argumentsOf("xdg-open"), document.toLocal8Bit() + '\n');
    // The device-manager name starts its tool with no arguments.
    ASSERT_TRUE(runner.shellExecute(QStringLiteral("devmgmt.msc"), false));
    EXPECT_EQ(tools.argumentsOf("hardinfo"), "");
}

// --- plain programs ---------------------------------------------------------

TEST(Program, MissingProgramIsNotStarted)
{
    // A missing program, a missing path after cmd /c, and an empty line all report failure.
    SystemCommandRunner runner;
    EXPECT_FALSE(runner.runHidden(QStringLiteral("no-such-program-here --flag")));
    EXPECT_FALSE(runner.startHidden(QStringLiteral("no-such-program-here")));
    EXPECT_FALSE(runner.winExec(QStringLiteral("cmd /c /no/such/path/tool"), false));
    EXPECT_FALSE(runner.runHidden(QString()));
}

TEST(Program, OutputRedirectionWithoutAShell)
{
    Workspace space;
    const QString target = space.file("out.txt");
    SystemCommandRunner runner;
    // The runner does the redirection itself: the quoted words keep their double blank, '>'
    // truncates, and the second call's '>>' appends. The target after '>' is quoted and the one
    // after '>>' is not, yet both name the same file.
    ASSERT_TRUE(runner.runHidden(QStringLiteral("cmd /c echo \"a  b\" ; c > \"%1\"").arg(target)));
    ASSERT_TRUE(runner.runHidden(QStringLiteral("cmd /c echo more >> %1").arg(target)));
    // The ';' reaches echo as a word: no shell ever saw the line.
    EXPECT_EQ(readFile(target), "a  b ; c\nmore\n");
}

TEST(Program, RunHiddenEndsAProgramStillRunningAfterTheWait)
{
    Workspace space;
    const QString pidFile = space.file("pid");
    SystemCommandRunner runner;
    QElapsedTimer clock;
    clock.start();
    // sh writes its own PID and then execs sleep, so the PID file names the sleeping process
    // itself. The 400 limit must cut that sleep short.
    ASSERT_TRUE(runner.runHidden(
        QStringLiteral("sh -c \"echo $$ > '%1'; exec sleep 5\"").arg(pidFile), 400));
    const qint64 took = clock.elapsed();
    // At least the 400 ms wait, less 50 ms of slack, and far below the 5 s sleep.
    EXPECT_GE(took, 350);
    EXPECT_LT(took, 4000);
    const pid_t pid = readFile(pidFile).trimmed().toInt();
    ASSERT_GT(pid, 0);
    // Signal 0 only probes whether the process exists; a non-zero result means the sleeper did not
    // outlive runHidden.
    EXPECT_NE(::kill(pid, 0), 0) << "the sleeping process is still there";
}

TEST(Program, RunHiddenReturnsAsSoonAsAQuickProgramEnds)
{
    SystemCommandRunner runner;
    QElapsedTimer clock;
    clock.start();
    // A program that ends at once must return well before the 5000 limit; the 3000 ms bound shows
    // runHidden does not sit out the whole wait.
    EXPECT_TRUE(runner.runHidden(QStringLiteral("true"), 5000, true));
    EXPECT_LT(clock.elapsed(), 3000);
}
