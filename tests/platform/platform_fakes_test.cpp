// The test fakes other suites lean on behave like the real facilities where
// it matters: listings land in the named file, failures write nothing,
// asynchronous echoes arrive later and never for a destroyed context.

#include "harness/fake_command_runner.h"
#include "harness/fake_icmp_echo.h"
#include "harness/loopback_client.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FakeCommandRunner, WritesGivenListingsWhereTheLineRedirects)
{
    QTemporaryDir dir;
    const QString arpFile = dir.filePath("TEMPMAC.txt");
    const QString netFile = dir.filePath("NetInfo.txt");
    FakeCommandRunner runner;
    runner.arpListing = QByteArray("arp\r\n");
    runner.ipconfigListing = QByteArray("ipconfig\r\n");

    EXPECT_TRUE(runner.runHidden(QStringLiteral("cmd /k \"arp -a > %1\"").arg(arpFile), 996, true));
    EXPECT_TRUE(runner.startHidden(QStringLiteral("CMD /c arp -a >> %1").arg(arpFile)));
    EXPECT_TRUE(runner.runHidden(QStringLiteral("cmd /k \"ipconfig /all > %1\"").arg(netFile)));
    EXPECT_TRUE(runner.winExec(QStringLiteral("explorer.exe /x"), true));
    EXPECT_EQ(readFile(arpFile), "arp\r\narp\r\n");
    EXPECT_EQ(readFile(netFile), "ipconfig\r\n");

    ASSERT_EQ(runner.ran.size(), 4);
    EXPECT_EQ(runner.ran[0].via, RanCommand::Via::RunHidden);
    EXPECT_TRUE(runner.ran[0].highPriority);
    EXPECT_EQ(runner.ran[1].via, RanCommand::Via::StartHidden);
    EXPECT_EQ(runner.ran[3].commandLine, "explorer.exe /x");
    EXPECT_TRUE(runner.ran[3].shown);
}

TEST(FakeCommandRunner, FailingStartWritesNothing)
{
    QTemporaryDir dir;
    const QString arpFile = dir.filePath("TEMPMAC.txt");
    FakeCommandRunner runner;
    runner.arpListing = QByteArray("arp\r\n");
    runner.startFails = true;
    EXPECT_FALSE(runner.runHidden(QStringLiteral("cmd /k \"arp -a > %1\"").arg(arpFile)));
    EXPECT_FALSE(QFile::exists(arpFile));
    EXPECT_EQ(runner.ran.size(), 1);
}

TEST(FakeIcmpEcho, ScriptedRepliesArriveLaterAndOnlyForLiveContexts)
{
    FakeIcmpEcho icmp;
    icmp.setAnswered("10.0.0.5", 3);
    icmp.setDelayMs(20);
    QObject context;
    auto doomed = std::make_unique<QObject>();
    QList<EchoReply> replies;
    bool lateCall = false;
    icmp.echoAsync({"10.0.0.5", 32, 128, 2000}, &context,
                   [&](const EchoReply &r) { replies.append(r); });
    icmp.echoAsync({"10.0.0.6", 32, 128, 2000}, &context,
                   [&](const EchoReply &r) { replies.append(r); });
    icmp.echoAsync({"10.0.0.5", 32, 128, 2000}, doomed.get(),
                   [&](const EchoReply &) { lateCall = true; });
    doomed.reset();
    EXPECT_TRUE(replies.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 2; }, 3000));
    waitUntil([] { return false; }, 60);
    EXPECT_FALSE(lateCall);
    EXPECT_TRUE(replies[0].answered());
    EXPECT_EQ(replies[0].elapsedMs, 3);
    EXPECT_EQ(replies[1].outcome, EchoReply::Outcome::NoAnswer);
    EXPECT_EQ(replies[1].elapsedMs, 2000);
    EXPECT_EQ(icmp.requestCount("10.0.0.5"), 2);

    icmp.setUnavailable("no ICMP");
    EXPECT_EQ(icmp.echo({"10.0.0.5", 32, 128, 2000}).outcome, EchoReply::Outcome::Unavailable);
    EXPECT_EQ(icmp.unavailableReason(), "no ICMP");
}
