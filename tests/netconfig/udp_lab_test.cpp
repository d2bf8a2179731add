// The network tools against simulated terminals in a lab of network
// namespaces: the window runs in the lab's "pc" namespace with the real echo,
// listings and addresses; each terminal is the simulator in its own namespace.
// Nothing leaves the lab.

#include "harness/lab_network.h"
#include "harness/program_run.h"
#include "netconfig/tfm_arp.h"
#include "netconfig/window_ping.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"
#include "udp_window_fixture.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The simulated terminals' MACs. The window's MAC field takes the same digits upper-case and
// without colons, as in "02B4E6000011".
const QStringList kMacs{"02:b4:e6:00:00:11", "02:b4:e6:00:00:12"};
// Passed to the simulator as its reboot time; twice this bounds the wait for a connection that
// must not come.
constexpr int kRebootMs = 4000;
const QString kFreshAddress = QStringLiteral("10.231.1.100");

class UdpLabTest : public UdpWindowTest
{
protected:
    // The namespace is entered before the echo and host info are created, so they use the pc's
    // network. The server on 1001 takes each terminal's first connection, and the one on 2002 its
    // connection after a new configuration names port 2002.
    void SetUp() override
    {
        SKIP_WITHOUT_LAB();
        m_lab = std::make_unique<LabNetwork>(labScript(), 2, kMacs);
        ASSERT_TRUE(m_lab->error().isEmpty()) << m_lab->error().toStdString();
        // Like a bench PC cabled only to its terminals, the pc has no default
        // route, nor one for the limited broadcast.
        m_pc = std::make_unique<ScopedNetworkNamespace>(m_lab->namespaceOf("pc"));
        ASSERT_TRUE(m_pc->entered()) << m_pc->error().toStdString();
        m_echo = std::make_unique<SystemIcmpEcho>();
        if (!m_echo->unavailableReason().isEmpty())
            GTEST_SKIP() << m_echo->unavailableReason().toStdString();
        m_system = std::make_unique<SystemHostInfo>(
            SystemHostInfo::Sources{"/proc/thread-self/net/arp", "/proc/thread-self/net/route"});
        m_host.addresses = SystemHostInfo().localAddresses();
        ASSERT_EQ(m_host.addresses, QStringList{"10.231.0.1"});
        ASSERT_TRUE(m_server.listen(QHostAddress("10.231.0.1"), 1001));
        ASSERT_TRUE(m_moved.listen(QHostAddress("10.231.0.1"), 2002));
    }

    void TearDown() override
    {
        // The window goes first, so no series or send outlives the lab. The terminals are stopped
        // next, then the namespace is left before the lab is removed.
        delete m_window.data();
        for (QProcess *p : std::as_const(m_terminals)) {
            p->terminate();
            p->waitForFinished(3000);
            delete p;
        }
        m_server.close();
        m_moved.close();
        m_echo.reset();
        m_pc.reset();
        m_lab.reset();
    }

    // Starts the simulator as terminal n (1-based) in its namespace, at its
    // lab address and looking for the PC unless told otherwise.
    void startTerminal(int n, QString source = {}, const QString &server = "10.231.0.1")
    {
        // Terminal n is node "tn", and its MAC is kMacs at n-1.
        const QString node = QStringLiteral("t%1").arg(n);
        if (source.isEmpty())
            source = m_lab->address(node);
        // The process is owned by m_terminals and deleted in TearDown.
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(labScript(),
                 {"exec", m_lab->name(), node, VARNELO_BINARY_DIR "/tools/termsim/varnelo-termsim",
                  "--server", server + ":1001", "--source", source, "--allow-network", "--mac",
                  kMacs[n - 1], "--net-apply", "--reboot-ms", QString::number(kRebootMs)});
        m_terminals.append(p);
    }
    // Makes terminal n look fresh from the factory: an address on a network
    // of its own, which the PC has no route to, and a stack that takes any
    // broadcast.
    void makeFresh(int n)
    {
        const QString node = QStringLiteral("t%1").arg(n);
        for (const QStringList &command :
             {QStringList{"ip", "addr", "flush", "dev", "eth0"},
              QStringList{"ip", "addr", "add", kFreshAddress + QStringLiteral("/24"), "dev",
                          "eth0"},
              QStringList{"sh", "-c",
                          "for f in /proc/sys/net/ipv4/conf/*/rp_filter; do echo 0 > $f; done"}}) {
            // Starts at -1 so that a command which never reports an exit code fails the assertion.
            int code = -1;
            m_lab->exec(node, command, &code);
            ASSERT_EQ(code, 0) << command.join(' ').toStdString();
        }
    }
    // Waits for a connection on the server and gives the peer's address.
    static QString nextPeer(QTcpServer &server, int timeoutMs)
    {
        // Gives an empty string on timeout, which tests compare with "" to mean that no connection
        // came.
        if (!waitUntil([&] { return server.hasPendingConnections(); }, timeoutMs))
            return {};
        return server.nextPendingConnection()->peerAddress().toString();
    }
    TfmUDP *openLab(const QString &ip, const QString &mac)
    {
        // The real echo and tables of the pc namespace, which this thread is in.
        return open(ip, mac, m_echo.get(), m_system.get());
    }
    void setRemotePort(const QString &port) { w<QLineEdit>("edPORTAR")->setText(port); }
    void expectConfirmed()
    {
        // Forty-five seconds covers the reboot and a full series. A reboot loses echoes, so some
        // failures are expected; the AVISO warning is added only when every echo was answered.
        ASSERT_TRUE(waitUntil([&] { return memo().contains("Recebido:"); }, 45000))
            << memo().toStdString();
        const QString text = memo();
        EXPECT_FALSE(text.contains("Recebido:0")) << text.toStdString();
        EXPECT_FALSE(text.contains("Falha:0")) << "the reboot costs echoes: " << text.toStdString();
        EXPECT_FALSE(text.contains("AVISO")) << text.toStdString();
    }

    std::unique_ptr<LabNetwork> m_lab;
    std::unique_ptr<ScopedNetworkNamespace> m_pc;
    std::unique_ptr<SystemIcmpEcho> m_echo;
    std::unique_ptr<SystemHostInfo> m_system;
    QTcpServer m_server;
    QTcpServer m_moved;
    QList<QProcess *> m_terminals;
};

TEST_F(UdpLabTest, BroadcastReaddressesOnlyTheTerminalWithThatMac)
{
    startTerminal(1);
    startTerminal(2);
    // Sorted because the two terminals may connect in either order.
    QStringList peers{nextPeer(m_server, 15000), nextPeer(m_server, 15000)};
    peers.sort();
    ASSERT_EQ(peers, (QStringList{"10.231.0.11", "10.231.0.12"}));

    // The MAC matches terminal 1 only.
    openLab("10.231.0.11", "02B4E6000011");
    setFields("10.231.0.31", "10.231.0.1", "0.0.0.0");
    // The terminal's new configuration names port 2002, so its reconnection reaches m_moved and
    // not m_server.
    setRemotePort("2002");
    w<QPushButton>("btBroadcast")->click();

    EXPECT_EQ(nextPeer(m_moved, 20000), "10.231.0.31") << "back at its new address, new port";
    expectConfirmed();
    // Only the terminal with the frame's MAC took the new address, 10.231.0.31.
    EXPECT_TRUE(
        m_lab->exec("t1", {"ip", "-4", "-br", "addr", "show", "eth0"}).contains("10.231.0.31/24"));
    EXPECT_TRUE(
        m_lab->exec("t2", {"ip", "-4", "-br", "addr", "show", "eth0"}).contains("10.231.0.12/24"))
        << "another MAC's terminal ignores the frame";
}

// A factory-fresh terminal is reached only by broadcast: on a bench PC with
// no default route, and on one whose default route leads to the office.
class FreshTerminalLab : public UdpLabTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(FreshTerminalLab, BroadcastAddressesItAndTheSeriesConfirms)
{
    const bool office = GetParam();
    if (office) {
        // The office script gives the pc a default route through eth1, which the check below
        // confirms.
        const ProgramRun run = runProgram(labScript(), {"office", m_lab->name()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        ASSERT_TRUE(m_lab->exec("pc", {"ip", "route", "show", "default"}).contains("dev eth1"));
    }
    makeFresh(1);
    startTerminal(1, kFreshAddress, "10.231.1.1");
    // It cannot connect anywhere: ready once it listens for the broadcast.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The simulator listens on UDP 4444 for all addresses once it is ready.
            return m_lab->exec("t1", {"ss", "-Hlun", "sport = :4444"}).contains("0.0.0.0:4444");
        },
        15000));

    openLab("10.231.0.11", "02B4E6000011");
    setFields("10.231.0.31", "10.231.0.1", "0.0.0.0");
    setRemotePort("2002");
    w<QPushButton>("btBroadcast")->click();
    const QString sent = memo();
    EXPECT_TRUE(sent.startsWith("Enviado por: ")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("eth0 (10.231.0.1)")) << sent.toStdString();
    // eth1 is listed only when the office route set it up.
    EXPECT_EQ(sent.contains("eth1 (10.232.0.1)"), office) << sent.toStdString();

    EXPECT_EQ(nextPeer(m_moved, 20000), "10.231.0.31") << "addressed, it finds the PC";
    expectConfirmed();
}

INSTANTIATE_TEST_SUITE_P(Routes, FreshTerminalLab, ::testing::Values(false, true),
                         [](const auto &info) {
                             return std::string(info.param ? "OfficeDefaultRoute"
                                                           : "NoDefaultRoute");
                         });

TEST_F(UdpLabTest, UnicastWithNoRouteSaysSoAndStartsNoSeries)
{
    openLab("10.231.0.11", "02B4E6000011");
    // Another network behind a gateway: the PC has no route there.
    setFields("10.232.9.9", "10.231.0.1", "10.232.9.1");
    w<QPushButton>("btIP_MAC")->click();
    EXPECT_TRUE(memo().startsWith("AVISO\nNada enviado:\n10.232.9.9: ")) << memo().toStdString();
    EXPECT_EQ(status(), "Falha no envio");
    EXPECT_FALSE(seriesRunning());
    EXPECT_FALSE(m_state.ConfigJustSent);
}

TEST_F(UdpLabTest, IpMacReconfiguresTheTerminalAtItsAddress)
{
    startTerminal(2);
    ASSERT_EQ(nextPeer(m_server, 15000), "10.231.0.12");
    openLab("10.231.0.12", "02B4E6000012");
    setFields("10.231.0.12", "10.231.0.1", "0.0.0.0");
    setRemotePort("2002");
    w<QPushButton>("btIP_MAC")->click();
    EXPECT_EQ(nextPeer(m_moved, 20000), "10.231.0.12");
    expectConfirmed();
}

TEST_F(UdpLabTest, TcpToAnotherNetworkIsRefusedWithTheFamilyWarning)
{
    startTerminal(1);
    ASSERT_EQ(nextPeer(m_server, 15000), "10.231.0.11");
    openLab("10.231.0.11", "02B4E6000011");
    setFields("10.231.1.50", "10.231.0.1", "0.0.0.0");
    w<QPushButton>("btTCP")->click();
    EXPECT_EQ(memo(), QStringLiteral("AVISO\nIP Local e IP Remoto não estão na mesma família."));
    // Two reboot times would let a wrongly configured terminal reconnect on port 2002.
    EXPECT_EQ(nextPeer(m_moved, 2 * kRebootMs), "") << "nothing was sent";
}

TEST_F(UdpLabTest, SweepFillsTheArpTableAndTheArpWindowShowsTheTerminalsInBlue)
{
    openLab("10.231.0.20", "02B4E6000011");
    w<QLineEdit>("edIPLOCAL")->setText("10.231.0.20");
    w<QComboBox>("cbIP_Remoto")->setEditText("10.231.0.1");
    // Checking cbRede before the sweep is part of what this test exercises.
    w<QCheckBox>("cbRede")->click();
    w<QToolButton>("sbFind")->click();
    ASSERT_TRUE(waitUntil([&] { return memo() == "Finalizado!"; }, 30000)) << memo().toStdString();
    // The find button is hidden during the sweep and shown again once it ends.
    ASSERT_TRUE(waitUntil([&] { return w<QToolButton>("sbFind")->isVisibleTo(m_window); }));

    w<QPushButton>("btArp")->click();
    TfmARP *arp = m_window->arpWindow();
    arp->FormActivate();
    QTextEdit *edit = findNamed<QTextEdit>(arp, "RichEdit1");
    const QString text = edit->toPlainText();
    EXPECT_TRUE(text.contains("  10.231.0.11         02B4E6000011")) << text.toStdString();
    EXPECT_TRUE(text.contains("  10.231.0.12         02B4E6000012")) << text.toStdString();
    // Every line holding the MAC prefix must start in blue.
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains("02B4E6")) {
            EXPECT_EQ(b.begin().fragment().charFormat().foreground().color(), QColor(Qt::blue));
        }
    }
}

TEST_F(UdpLabTest, CancellingASweepShowsCancelado)
{
    openLab("10.231.0.20", "02B4E6000011");
    w<QToolButton>("sbFind")->click();
    // Waits until the sweep is visibly under way before cancelling, so the cancel interrupts it.
    ASSERT_TRUE(waitUntil([&] { return memo().startsWith("Localizando... 3"); }, 10000));
    w<QToolButton>("sbCancelFind")->click();
    EXPECT_TRUE(waitUntil([&] { return memo() == "Cancelado!"; }, 5000)) << memo().toStdString();
}

} // namespace
