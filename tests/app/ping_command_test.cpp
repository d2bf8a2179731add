// varnelo --ping ADDRESS: the option is read, each outcome of the echo is
// printed and told by the exit code, and the program itself pings loopback
// as far as this user may.

#include "app/command_line.h"
#include "app/ping_command.h"
#include "harness/fake_icmp_echo.h"
#include "harness/program_run.h"
#include "platform/icmp_echo.h"

#include <QFile>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

TEST(PingOption, TakesTheAddressSeparateOrJoinedAndRefusesNone)
{
    struct Case
    {
        QStringList args;
        QString ping;
        bool error;
    };
    const Case cases[] = {
        {{"--ping", "127.0.0.1"}, "127.0.0.1", false},
        {{"--ping=10.1.2.3"}, "10.1.2.3", false},
        {{"--dir", "/tmp/p", "--ping", "127.0.0.1"}, "127.0.0.1", false},
        {{"--ping"}, {}, true},
        {{"--ping="}, {}, true},
        {{"--demo"}, {}, false},
    };
    for (const Case &c : cases) {
        const CommandLine cmd = CommandLine::parse(QStringList{QStringLiteral("varnelo")} + c.args);
        EXPECT_EQ(cmd.ping, c.ping) << c.args.join(u' ').toStdString();
        EXPECT_EQ(!cmd.error.isEmpty(), c.error) << c.args.join(u' ').toStdString();
    }
    EXPECT_TRUE(CommandLine::helpText().contains(QStringLiteral("--ping ADDRESS")));
}

// What run() writes to its two streams, and its exit code.
struct Printed
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the command with a temporary file standing in for each stream, then rewinds each file and
// reads it back, since after run() returns the position sits at the end of what was written; the
// file is closed once it has been read.
Printed runPing(IcmpEcho &icmp, const QString &address)
{
    Printed printed;
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    printed.code = PingCommand::run(icmp, address, out, err);
    // Each pair holds a stream and a pointer to its field in printed, so appending through the
    // pointer fills that field.
    for (auto [file, text] : {std::pair{out, &printed.out}, std::pair{err, &printed.err}}) {
        std::rewind(file);
        char buffer[512];
        size_t n = 0;
        // Reads in 512-byte chunks until fread returns 0, at the end of the file.
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text->append(buffer, qsizetype(n));
        std::fclose(file);
    }
    return printed;
}

TEST(PingCommand, EachOutcomeHasItsTextAndExitCode)
{
    FakeIcmpEcho icmp;
    icmp.setAnswered(QStringLiteral("10.0.0.5"), 7);
    icmp.setReply(QStringLiteral("10.0.0.6"),
                  {EchoReply::Outcome::NoAnswer, 2000, QStringLiteral("No route to host")});

    const Printed answered = runPing(icmp, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(answered.code, PingCommand::kAnswered);
    EXPECT_EQ(answered.out, QByteArray("reply from 10.0.0.5: time=7 ms\n"));
    EXPECT_TRUE(answered.err.isEmpty());
    ASSERT_EQ(icmp.requests().size(), 1);
    // The command hands the echo its own timeout, which is the 2000 ms named in the silent case
    // below.
    EXPECT_EQ(icmp.requests().first().timeoutMs, PingCommand::kTimeoutMs);

    const Printed silent = runPing(icmp, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(silent.code, PingCommand::kNoAnswer);
    EXPECT_TRUE(silent.out.isEmpty());
    EXPECT_EQ(silent.err, QByteArray("varnelo: no reply from 10.0.0.9 within 2000 ms\n"));

    const Printed refused = runPing(icmp, QStringLiteral("10.0.0.6"));
    EXPECT_EQ(refused.code, PingCommand::kNoAnswer);
    // With a reason given, the reason takes the place of the timeout in the message.
    EXPECT_EQ(refused.err, QByteArray("varnelo: no reply from 10.0.0.6: No route to host\n"));

    // Only three parts: the count stays at 3, one request each from the three earlier runs, so a
    // bad address is refused before any echo is sent.
    const Printed wrong = runPing(icmp, QStringLiteral("10.0.0"));
    EXPECT_EQ(wrong.code, PingCommand::kBadAddress);
    EXPECT_TRUE(wrong.err.contains("\"10.0.0\""));
    EXPECT_EQ(icmp.requests().size(), 3) << "a bad address sends nothing";

    // Once the echo is unavailable, its reason is printed after the "varnelo: " prefix and the
    // address is never tried.
    icmp.setUnavailable(QStringLiteral("Eco ICMP indisponível (motivo)"));
    const Printed unavailable = runPing(icmp, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(unavailable.code, PingCommand::kUnavailable);
    EXPECT_TRUE(unavailable.out.isEmpty());
    EXPECT_EQ(unavailable.err, QByteArray("varnelo: Eco ICMP indisponível (motivo)\n"));
}

// The program, without a display, pings loopback when this user may send
// echoes here and otherwise says why not.
TEST(PingCommand, TheProgramPingsLoopbackOrSaysWhyItCannot)
{
    ProgramOptions bare;
    bare.environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    const ProgramRun run =
        runProgram(QStringLiteral(VARNELO_BINARY_DIR "/src/app/varnelo"),
                   {QStringLiteral("--ping"), QStringLiteral("127.0.0.1")}, bare);
    // Asked in the test's own process: an empty reason means this user may send echoes here, and
    // the expected outcome follows from it.
    const QString reason = SystemIcmpEcho().unavailableReason();
    if (reason.isEmpty()) {
        EXPECT_EQ(run.exitCode, PingCommand::kAnswered) << run.err.toStdString();
        // Only the start is checked, since the time varies from run to run.
        EXPECT_TRUE(run.out.startsWith("reply from 127.0.0.1: time=")) << run.out.toStdString();
    } else {
        EXPECT_EQ(run.exitCode, PingCommand::kUnavailable) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("indisponível")))
            << run.err.toStdString();
    }
}

} // namespace
