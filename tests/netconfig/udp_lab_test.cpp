// The network tools against simulated terminals in a lab of network
// namespaces: the window runs in the lab's "pc" namespace with the real echo,
// listings and addresses; each terminal is the simulator in its own namespace.
// Nothing leaves the lab.

#include "harness/lab_network.h"
#include "netconfig/tfm_arp.h"
#include "netconfig/window_ping.h"
#include "platform/command_runner.h"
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

const QStringList kMacs{"02:b4:e6:00:00:11", "02:b4:e6:00:00:12"};
constexpr int kRebootMs = 4000;

class UdpLabTest : public UdpWindowTest
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_LAB();
        m_lab = std::make_unique<LabNetwork>(labScript(), 2, kMacs);
        ASSERT_TRUE(m_lab->error().isEmpty()) << m_lab->error().toStdString();
        // A PC with a route for the limited broadcast, as any desktop has.
        int code = -1;
        m_lab->exec("pc", {"ip", "route", "add", "255.255.255.255/32", "dev", "eth0"}, &code);
        ASSERT_EQ(code, 0);
        m_pc = std::make_unique<ScopedNetworkNamespace>(m_lab->namespaceOf("pc"));
        ASSERT_TRUE(m_pc->entered()) << m_pc->error().toStdString();
        m_echo = std::make_unique<SystemIcmpEcho>();
        if (!m_echo->unavailableReason().isEmpty())
            GTEST_SKIP() << m_echo->unavailableReason().toStdString();
        m_commands = std::make_unique<SystemCommandRunner>(SystemCommandRunner::Sources{
            "/proc/thread-self/net/arp", "/proc/thread-self/net/route"});
        m_host.addresses = SystemHostInfo().localAddresses();
        ASSERT_EQ(m_host.addresses, QStringList{"10.231.0.1"});
        ASSERT_TRUE(m_server.listen(QHostAddress("10.231.0.1"), 1001));
        ASSERT_TRUE(m_moved.listen(QHostAddress("10.231.0.1"), 2002));
    }

    void TearDown() override
    {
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

    // Starts the simulator as terminal n (1-based) in its namespace.
    void startTerminal(int n)
    {
        const QString node = QStringLiteral("t%1").arg(n);
        auto *p = new QProcess;
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(labScript(),
                 {"exec", m_lab->name(), node, VARNELO_BINARY_DIR "/tools/termsim/varnelo-termsim",
                  "--server", "10.231.0.1:1001", "--source", m_lab->address(node),
                  "--allow-network", "--mac", kMacs[n - 1], "--net-apply", "--reboot-ms",
                  QString::number(kRebootMs)});
        m_terminals.append(p);
    }
    // Waits for a connection on the server and gives the peer's address.
    static QString nextPeer(QTcpServer &server, int timeoutMs)
    {
        if (!waitUntil([&] { return server.hasPendingConnections(); }, timeoutMs))
            return {};
        return server.nextPendingConnection()->peerAddress().toString();
    }
    TfmUDP *openLab(const QString &ip, const QString &mac)
    {
        // The real echo and listings of the pc namespace, which this thread is in.
        return open(ip, mac, m_echo.get(), m_commands.get());
    }
    void setRemotePort(const QString &port) { w<QLineEdit>("edPORTAR")->setText(port); }
    void expectConfirmed()
    {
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
    std::unique_ptr<SystemCommandRunner> m_commands;
    QTcpServer m_server;
    QTcpServer m_moved;
    QList<QProcess *> m_terminals;
};

TEST_F(UdpLabTest, BroadcastReaddressesOnlyTheTerminalWithThatMac)
{
    startTerminal(1);
    startTerminal(2);
    QStringList peers{nextPeer(m_server, 15000), nextPeer(m_server, 15000)};
    peers.sort();
    ASSERT_EQ(peers, (QStringList{"10.231.0.11", "10.231.0.12"}));

    openLab("10.231.0.11", "02B4E6000011");
    setFields("10.231.0.31", "10.231.0.1", "0.0.0.0");
    setRemotePort("2002");
    w<QPushButton>("btBroadcast")->click();

    EXPECT_EQ(nextPeer(m_moved, 20000), "10.231.0.31") << "back at its new address, new port";
    expectConfirmed();
    EXPECT_TRUE(
        m_lab->exec("t1", {"ip", "-4", "-br", "addr", "show", "eth0"}).contains("10.231.0.31/24"));
    EXPECT_TRUE(
        m_lab->exec("t2", {"ip", "-4", "-br", "addr", "show", "eth0"}).contains("10.231.0.12/24"))
        << "another MAC's terminal ignores the frame";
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
    EXPECT_EQ(nextPeer(m_moved, 2 * kRebootMs), "") << "nothing was sent";
}

TEST_F(UdpLabTest, SweepFillsTheArpTableAndTheArpWindowShowsTheTerminalsInBlue)
{
    openLab("10.231.0.20", "02B4E6000011");
    w<QLineEdit>("edIPLOCAL")->setText("10.231.0.20");
    w<QComboBox>("cbIP_Remoto")->setEditText("10.231.0.1");
    w<QCheckBox>("cbRede")->click();
    w<QToolButton>("sbFind")->click();
    ASSERT_TRUE(waitUntil([&] { return memo() == "Finalizado!"; }, 30000)) << memo().toStdString();
    ASSERT_TRUE(waitUntil([&] { return w<QToolButton>("sbFind")->isVisibleTo(m_window); }));

    w<QPushButton>("btArp")->click();
    TfmARP *arp = m_window->arpWindow();
    arp->listing().setLater([this](int ms, const std::function<void()> &step) {
        m_clock.advance(ms);
        step();
    });
    arp->FormActivate();
    QTextEdit *edit = findNamed<QTextEdit>(arp, "RichEdit1");
    const QString text = edit->toPlainText();
    EXPECT_TRUE(text.contains("  10.231.0.11         02B4E6000011")) << text.toStdString();
    EXPECT_TRUE(text.contains("  10.231.0.12         02B4E6000012")) << text.toStdString();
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
    ASSERT_TRUE(waitUntil([&] { return memo().startsWith("Localizando... 3"); }, 10000));
    w<QToolButton>("sbCancelFind")->click();
    EXPECT_TRUE(waitUntil([&] { return memo() == "Cancelado!"; }, 5000)) << memo().toStdString();
}

} // namespace
