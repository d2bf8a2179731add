/*
 * Starts the varnelo-termsim program as a child process against a GreetingServer on loopback, then
 * checks its exit status, standard output, standard error and what the server received. SetUp
 * opens the server and a temporary folder, writeScript puts a script file in that folder, and run
 * launches the program with the shared time limit. Across these tests, status 0 means the script
 * finished, 1 means an expect ran out of time, and 2 means the input was refused before any
 * terminal connected. Bytes the server received are checked through waitUntil, not read at once.
 */
#include "greeting_server.h"
#include "harness/loopback_client.h"
#include "harness/program_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Bounds each program run and each waitUntil poll of the server.
constexpr int kTimeoutMs = 15000;

// Runs the simulator program while this test's event loop keeps serving it.
class TermsimProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must succeed before any test, because serverArg reads the port the server listens on.
        ASSERT_TRUE(server.listen());
        ASSERT_TRUE(dir.isValid());
    }

    // Builds the HOST:PORT form that --server takes, always on 127.0.0.1.
    QString serverArg() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

    QString writeScript(const QByteArray &text)
    {
        // Every call writes the same script.txt, so a second call in one test overwrites the
        // first.
        const QString path = dir.filePath(QStringLiteral("script.txt"));
        QFile file(path);
        // A failed open is only recorded; the path is still returned and the run then reports the
        // missing script itself.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    ProgramRun run(const QStringList &args, const QByteArray &input = {})
    {
        ProgramOptions options;
        options.input = input;
        options.timeoutMs = kTimeoutMs;
        ProgramRun o = runProgram(QStringLiteral(VARNELO_BINARY_DIR "/tools/termsim/varnelo-termsim"),
                                  args, options);
        // A launch problem is reported as a failure, but the result is still returned so the
        // test's own checks also run.
        if (!o.problem.isEmpty())
            ADD_FAILURE() << o.problem.toStdString();
        return o;
    }

    GreetingServer server;
    QTemporaryDir dir;
};

TEST_F(TermsimProcessTest, ScriptFileDrivesTwoTerminals)
{
    // Two source addresses give terminals 1 and 2. "terminal all" makes the expect wait on both,
    // and the key and the dump then go to terminal 2 alone.
    const QString script = writeScript("terminal all\n"
                                       "expect AABBCCDDEEFF\n"
                                       "terminal 2\n"
                                       "key f1\n"
                                       "dump\n"
                                       "quit\n");
    const ProgramRun o =
        run({"--server", serverArg(), "--source", "127.0.0.5,127.0.1.5", "--script", script});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    // The default frame is 16 columns wide, and terminal 2's own address is on its first row.
    EXPECT_TRUE(o.out.contains("|127.0.1.5       |\n|AABBCCDDEEFF    |\n")) << o.out.toStdString();
    // The server's combined bytes must be exactly "\x81", and the loop checks that they came only
    // from 127.0.1.5.
    ASSERT_TRUE(waitUntil([&] { return server.receivedFromAll() == "\x81"; }, kTimeoutMs));
    for (const auto &peer : server.peers())
        EXPECT_EQ(peer.received, peer.address == "127.0.1.5" ? "\x81" : "")
            << peer.address.toStdString();
}

TEST_F(TermsimProcessTest, ExpectTimeOutEndsWithStatusOne)
{
    const QString script = writeScript("expect 127.0.0.5\nexpect NEVER 300\nquit\n");
    const ProgramRun o = run({"--server", serverArg(), "--script", script});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("line 2: expect \"NEVER\" not seen within 300 ms"))
        << o.err.toStdString();
}

TEST_F(TermsimProcessTest, BadScriptIsRefusedBeforeAnyTerminalConnects)
{
    const QString script = writeScript("expect 127.0.0.5\nsend ok\nkey warp\nquit\n");
    const ProgramRun o = run({"--server", serverArg(), "--script", script});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains("line 3: unknown key \"warp\"")) << o.err.toStdString();
    EXPECT_TRUE(server.peers().isEmpty());
}

TEST_F(TermsimProcessTest, ScriptFromStandardInputInProtocolMode)
{
    GreetingServer framed({}, true);
    ASSERT_TRUE(framed.listen());
    // "--script -" reads the script from the run's standard input. The 20 in "--size 8x20" sets
    // the frame width in the dump, and send turns <2>, <5> and <3> into the bytes 0x02, 0x05 and
    // 0x03 around the plain P.
    const ProgramRun o = run({"--server", QStringLiteral("127.0.0.1:%1").arg(framed.port()),
                           "--protocol", "--size", "8x20", "--script", "-"},
                          "expect 127.0.0.5\nsend <2>P<5><3>\ndump\nquit\n");
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("+--------------------+\n|127.0.0.5           |\n"))
        << o.out.toStdString();
    ASSERT_TRUE(waitUntil([&] { return framed.receivedFromAll() == "\x02P\x05\x03"; }, kTimeoutMs));
}

TEST_F(TermsimProcessTest, LogFolderKeepsEveryReceivedByte)
{
    const QString logs = dir.filePath(QStringLiteral("logs"));
    const ProgramRun o = run({"--server", serverArg(), "--log-dir", logs, "--script", "-"},
                          "expect AABBCCDDEEFF\nquit\n");
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    // The log file is named after the terminal's number and address, and it holds the bytes from
    // the server exactly as received.
    QFile log(logs + QStringLiteral("/terminal-1-127.0.0.5.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "\x1b[H\x1b[J127.0.0.5\r\nAABBCCDDEEFF");
}

TEST_F(TermsimProcessTest, RefusesAnAddressOutsideLoopback)
{
    const ProgramRun o = run({"--server", "192.0.2.1:1001", "--script", "-"}, "quit\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains("outside 127.0.0.0/8")) << o.err.toStdString();
}

TEST_F(TermsimProcessTest, HelpDescribesTheScriptLanguage)
{
    const ProgramRun o = run({"--help"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.contains("Usage: varnelo-termsim --server HOST:PORT"));
    EXPECT_TRUE(o.out.contains("Script language"));
    for (const char *topic :
         {"--terminals FILE", "Terminals file (--terminals FILE)", "printer ack|refuse|silent",
          "reboot [MS]", "card TEXT", "bio finger"})
        EXPECT_TRUE(o.out.contains(topic)) << topic;
}

// The classroom example as shipped: every line starts a terminal of its own kind.
TEST_F(TermsimProcessTest, ClassroomTerminalsFileStartsEveryLine)
{
    const QString example =
        QStringLiteral(VARNELO_SOURCE_DIR "/tools/termsim/examples/classroom.terminals");
    const ProgramRun o = run({"--server", serverArg(), "--terminals", example, "--script", "-"},
                          "terminal all\nexpect AABBCCDDEEFF 10000\n"
                          "terminal 2\ndump\nterminal 6\ncard 42\ndump\nquit\n");
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("terminal 2 (127.0.0.22) connected, connections 1\n"
                               "+--------------------+\n|127.0.0.22          |\n"))
        << o.out.toStdString();
    EXPECT_TRUE(o.out.contains("terminal 6 (127.0.0.26) connected, connections 1\n"
                               "+----------------+\n|127.0.0.26      |\n"))
        << o.out.toStdString();
    QStringList addresses;
    for (const auto &peer : server.peers())
        addresses.append(peer.address);
    // Sorted because the terminals may connect in any order.
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{"127.0.0.21", "127.0.0.22", "127.0.0.23", "127.0.0.24",
                                      "127.0.0.25", "127.0.0.26"}));
    // "card 42" on terminal 6 reaches the server as "42\r".
    ASSERT_TRUE(waitUntil([&] { return server.receivedFromAll() == "42\r"; }, kTimeoutMs));
}

TEST_F(TermsimProcessTest, BadTerminalsFileIsRefusedLineByLineBeforeAnyConnection)
{
    const QString file = dir.filePath(QStringLiteral("bad.terminals"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("127.0.0.5\n127.0.0.5 size=8x20\n# fine\n127.0.0.7 printer=jammed\n");
    f.close();
    const ProgramRun o =
        run({"--server", serverArg(), "--terminals", file, "--script", "-"}, "quit\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(
        o.err.contains((file + QStringLiteral(":2: 127.0.0.5 is already on line 1\n")).toUtf8()))
        << o.err.toStdString();
    EXPECT_TRUE(o.err.contains((file + QStringLiteral(":4: printer must be ack, refuse, silent or "
                                                      "none, not \"jammed\"\n"))
                                   .toUtf8()))
        << o.err.toStdString();
    EXPECT_TRUE(server.peers().isEmpty());

    // A terminals file that does not exist is refused with status 2, before any script is needed.
    const ProgramRun missing =
        run({"--server", serverArg(), "--terminals", dir.filePath(QStringLiteral("none"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("cannot read")) << missing.err.toStdString();
}

} // namespace
