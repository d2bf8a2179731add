// The lab network end to end: our echo from the pc namespace reaches the lab
// terminals, and the pc's ARP table then holds their MACs as the program reads
// them; plus the lab script's own contract.

#include "harness/lab_network.h"
#include "harness/program_run.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

ProgramRun runLab(const QStringList &arguments, const QString &program = labScript())
{
    return runProgram(program, arguments);
}

QStringList entriesOf(const std::optional<QList<ArpEntry>> &entries)
{
    QStringList texts;
    for (const ArpEntry &e : entries.value_or(QList<ArpEntry>()))
        texts << e.address + QLatin1Char(';') + e.macDigits() + QLatin1Char(';') + e.device;
    return texts;
}

} // namespace

TEST(Lab, EchoFromThePcFillsItsArpTableWithTheTerminalsMacs)
{
    SKIP_WITHOUT_LAB();
    const QStringList macs = {"02:a0:c1:d2:e1:23", "aa:02:b4:e6:44:55"};
    LabNetwork lab(labScript(), 2, macs);
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();
    const QStringList terminals = {lab.address("t1"), lab.address("t2")};
    ASSERT_EQ(terminals, (QStringList{"10.231.0.11", "10.231.0.12"}));
    ASSERT_EQ(lab.address("pc"), "10.231.0.1");
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(lab.exec(QStringLiteral("t%1").arg(i + 1), {"cat", "/sys/class/net/eth0/address"})
                      .trimmed(),
                  macs[i].toLatin1());

    QList<EchoReply> replies;
    QString unavailable;
    std::optional<QList<ArpEntry>> before;
    std::optional<QList<ArpEntry>> after;
    QList<NetworkInterface> interfaces;
    ASSERT_TRUE(runInNamespace(lab.namespaceOf("pc"), [&] {
        SystemIcmpEcho icmp;
        unavailable = icmp.unavailableReason();
        // This thread's own view of the kernel tables: the pc namespace's.
        const SystemHostInfo host({QStringLiteral("/proc/thread-self/net/arp"),
                                   QStringLiteral("/proc/thread-self/net/route")});
        before = host.arpEntries();
        for (const QString &address : {terminals[1], terminals[0], LabNetwork::unusedAddress()})
            replies.append(icmp.echo({address, 32, 128, 800}));
        after = host.arpEntries();
        interfaces = host.interfaces();
    }));
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "ICMP echo unavailable: " << unavailable.toStdString();

    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->isEmpty()) << "a new lab has no neighbours";
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies[0].outcome, EchoReply::Outcome::Answered) << replies[0].error.toStdString();
    EXPECT_EQ(replies[1].outcome, EchoReply::Outcome::Answered) << replies[1].error.toStdString();
    EXPECT_EQ(replies[2].outcome, EchoReply::Outcome::NoAnswer);

    // Answered in reverse, listed by address; the address nobody answered for
    // is not there.
    EXPECT_EQ(entriesOf(after),
              (QStringList{"10.231.0.11;02A0C1D2E123;eth0", "10.231.0.12;AA02B4E64455;eth0"}));

    // The pc's one cable, its address and mask; like a bench PC cabled only
    // to its terminals, it has no gateway.
    ASSERT_EQ(interfaces.size(), 1);
    EXPECT_EQ(interfaces[0].name, "eth0");
    ASSERT_EQ(interfaces[0].ipv4.size(), 1);
    EXPECT_EQ(interfaces[0].ipv4[0].address, "10.231.0.1");
    EXPECT_EQ(interfaces[0].ipv4[0].mask, "255.255.255.0");
    EXPECT_EQ(interfaces[0].gateway, "");

    // Cabled to the office too, whose side holds the default route.
    ASSERT_EQ(runLab({"office", lab.name()}).exitCode, 0);
    ASSERT_TRUE(runInNamespace(lab.namespaceOf("pc"), [&] {
        interfaces = SystemHostInfo({QStringLiteral("/proc/thread-self/net/arp"),
                                     QStringLiteral("/proc/thread-self/net/route")})
                         .interfaces();
    }));
    ASSERT_EQ(interfaces.size(), 2);
    EXPECT_EQ(interfaces[0].gateway, "");
    EXPECT_EQ(interfaces[1].name, "eth1");
    EXPECT_EQ(interfaces[1].ipv4.value(0).address, "10.232.0.1");
    EXPECT_EQ(interfaces[1].gateway, "10.232.0.2");
}

TEST(Lab, ScriptNamesNodesAndCleansUpAfterItself)
{
    SKIP_WITHOUT_LAB();
    QString name;
    {
        LabNetwork lab(labScript(), 3);
        ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();
        name = lab.name();
        EXPECT_EQ(lab.address("t3"), "10.231.0.13");
        EXPECT_EQ(lab.exec("t2", {"cat", "/sys/class/net/eth0/address"}).trimmed(),
                  "02:00:0a:e7:00:0c");
        // Every node has loopback up and only its lab link besides.
        const QByteArray links = lab.exec("t1", {"ip", "-br", "link"});
        EXPECT_TRUE(links.contains("lo ")) << links.constData();
        EXPECT_TRUE(links.contains("UP")) << links.constData();
        EXPECT_EQ(links.count('\n'), 2) << links.constData();
        int exitCode = 0;
        lab.exec("t9", {"true"}, &exitCode);
        EXPECT_NE(exitCode, 0) << "a node the lab does not have";
    }
    const ProgramRun list = runLab({"netns", "list"}, QStringLiteral("ip"));
    EXPECT_FALSE(list.out.contains(name.toLatin1())) << list.out.constData();
    EXPECT_EQ(runLab({"down", name}).exitCode, 0) << "removing a removed lab is fine";
    EXPECT_NE(runLab({"up", name, "0"}).exitCode, 0);
    EXPECT_NE(runLab({"up", "bad/name", "1"}).exitCode, 0);
    EXPECT_NE(runLab({"frobnicate", name}).exitCode, 0);
}

TEST(Lab, RefusesToRunWithoutRoot)
{
    SKIP_WITHOUT_LAB();
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "setpriv is needed to drop root for this check";
    // The dropped user runs a copy it can read wherever the checkout lies.
    const SharedLabScripts shared(QFileInfo(labScript()).absolutePath());
    ASSERT_FALSE(shared.path("lab.sh").isEmpty());
    const ProgramRun run = runLab({"--reuid=65534", "--regid=65534", "--clear-groups",
                                   shared.path("lab.sh"), "up", "vlnoroot", "1"},
                                  QStringLiteral("setpriv"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("must run as root")) << run.err.constData();
}
