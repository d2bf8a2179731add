// The UDP window through its controls: opening, field rules, the sends over
// loopback sockets, the confirming ping series and closing.

#include "network/net_config_frame.h"
#include "udp_window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QNetworkDatagram>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>

namespace {

// Frames arriving on port 4444 of a loopback address.
// Every test binds port 4444 on an address no other test uses, since ctest
// runs the tests in parallel.
class FrameReceiver
{
public:
    // Binds at construction, so datagrams sent before the first call to frames() are still queued.
    // A failed bind is recorded as a test failure with the socket's error text, and the test goes
    // on.
    explicit FrameReceiver(const QString &address)
    {
        EXPECT_TRUE(m_udp.bind(QHostAddress(address), kNetConfigPort))
            << m_udp.errorString().toStdString();
    }
    // Drains every pending datagram into m_received and returns the whole history. Repeated calls
    // inside waitUntil therefore keep earlier frames, and first() stays the first frame received.
    QList<QByteArray> frames()
    {
        while (m_udp.hasPendingDatagrams())
            m_received.append(m_udp.receiveDatagram().data());
        return m_received;
    }

private:
    QUdpSocket m_udp;
    QList<QByteArray> m_received;
};

TEST_F(UdpWindowTest, OpensWithTheTerminalOnThePcsNetwork)
{
    open("192.168.0.50", "02B4E6123456");
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Quorvel Tecnologia - Configuração UDP"));
    EXPECT_EQ(w<QLineEdit>("edMAC")->text(), "02B4E6123456");
    EXPECT_EQ(w<QLineEdit>("edIPLOCAL")->text(), "192.168.0.50");
    EXPECT_EQ(w<QComboBox>("cbIP_Remoto")->currentText(), "192.168.0.10");
    EXPECT_EQ(w<QComboBox>("cbIP_Remoto")->count(), 2);
    EXPECT_EQ(w<QLineEdit>("edMASK")->text(), "255.255.255.0");
    EXPECT_EQ(w<QComboBox>("cbGATEWAY")->currentText(), "0.0.0.0");
    EXPECT_EQ(w<QComboBox>("cbGATEWAY")->itemText(1), "192.168.0.1") << "IPv6 gateway line first";
    EXPECT_EQ(w<QLineEdit>("edPORTAL")->text(), "1001");
    EXPECT_EQ(w<QLineEdit>("edPORTAR")->text(), "1001");
    EXPECT_EQ(w<QLineEdit>("edMAC")->toolTip(),
              QStringLiteral("Endereço físico da placa de rede do  Microterminal."));
    EXPECT_EQ(w<QPushButton>("btTCP")->toolTip(), QStringLiteral("Configuração por  TCP-IP"));

    // Activation fills Label1 with the MAC's digit count and sets FirstActivationDone. Later edits
    // update the count: six digits give "MAC Address:6".
    m_window->FormActivate();
    EXPECT_EQ(w<QLabel>("Label1")->text(), "MAC Address:12");
    EXPECT_TRUE(m_state.FirstActivationDone);
    // The text is set directly, not typed, and still comes back upper-case, so the conversion
    // follows text changes and not only key presses.
    w<QLineEdit>("edMAC")->setText("02b4e6");
    EXPECT_EQ(w<QLineEdit>("edMAC")->text(), "02B4E6") << "shown upper-case";
    EXPECT_EQ(w<QLabel>("Label1")->text(), "MAC Address:6");
}

TEST_F(UdpWindowTest, KeyFiltersDiscardOtherCharacters)
{
    open("192.168.0.50", "");
    auto *ip = w<QLineEdit>("edIPLOCAL");
    ip->clear();
    // Typing goes through the key filter one character at a time. Only digits and dots survive,
    // which gives "192.168.0.0.77777" (17 characters); the 15-character limit then cuts it to
    // "192.168.0.0.777". The comma and letters are dropped.
    QTest::keyClicks(ip, "1a9 2.x168,.0.0.77777");
    EXPECT_EQ(ip->text(), "192.168.0.0.777") << "15 characters at most";
    auto *mac = w<QLineEdit>("edMAC");
    mac->clear();
    // Only hex digits survive, giving "02b4e61234567" (13 digits). The twelfth digit ends it, and
    // the result is shown upper-case.
    QTest::keyClicks(mac, "02g-b4:e6z1234567");
    EXPECT_EQ(mac->text(), "02B4E6123456");
    auto *port = w<QLineEdit>("edPORTAL");
    port->clear();
    // Digits only, four at most: "200019" stops at "2000".
    QTest::keyClicks(port, "2.0a0019");
    EXPECT_EQ(port->text(), "2000");
}

TEST_F(UdpWindowTest, BadFieldsAreReportedInTheMemoAndNothingIsSent)
{
    open("127.0.0.49", "02B4E6123456");
    FrameReceiver receiver("127.0.0.49");
    // An empty remote host is the first problem found for the IP/MAC send. Each report replaces
    // the memo rather than adding to it.
    setFields("127.0.0.49", "", "0.0.0.0");
    w<QPushButton>("btIP_MAC")->click();
    EXPECT_EQ(memo(), QStringLiteral("AVISO\nVerifique endereço IP Remoto."));
    w<QLineEdit>("edMAC")->setText("0011223344");
    w<QPushButton>("btTCP")->click();
    EXPECT_EQ(memo(), QStringLiteral("AVISO\nMAC Address não contem 12 digitos."));
    // Gives any stray datagram time to reach the receiver before asserting that none did.
    QTest::qWait(100);
    EXPECT_TRUE(receiver.frames().isEmpty());
    EXPECT_FALSE(seriesRunning());
}

TEST_F(UdpWindowTest, IpMacSendsTheFrameAndTheSeriesConfirmsIt)
{
    open("127.0.0.50", "02B4E6123456");
    // The IP/MAC frame goes to the address in edIPLOCAL, so the receiver listens there.
    FrameReceiver receiver("127.0.0.50");
    // A gateway on the host's own network is dropped from the frame.
    setFields("127.0.0.50", "127.0.0.10", "127.0.0.1");
    m_icmp.setAnswered("127.0.0.50", 2);
    w<QPushButton>("btIP_MAC")->click();

    // The send finishes after the click returns, so the datagram is awaited rather than read at
    // once.
    ASSERT_TRUE(waitUntil([&] { return !receiver.frames().isEmpty(); }));
    EXPECT_EQ(receiver.frames().first(),
              QByteArray("\x82"
                         "02B4E6123456;127.0.0.50;1001;127.0.0.10;1001;255.255.255.0;0.0.0.0\x83"));
    // The dropped gateway is also written back into the combo, so the window shows what was sent.
    EXPECT_EQ(w<QComboBox>("cbGATEWAY")->currentText(), "0.0.0.0");
    EXPECT_EQ(status(), "Enviando...");
    // There is a wait between the send and the series. Once the series starts, ConfigJustSent is
    // set and Timer1 runs at the after-send interval.
    EXPECT_FALSE(seriesRunning()) << "the series waits until the terminal took the frame";
    ASSERT_TRUE(waitUntil([&] { return seriesRunning(); }));
    EXPECT_TRUE(m_state.ConfigJustSent);
    EXPECT_EQ(w<QTimer>("Timer1")->interval(), UdpWindowState::kAfterSendIntervalMs);

    // Fifteen seconds covers a full series of six echoes at the after-send interval.
    ASSERT_TRUE(waitUntil([&] { return memo().contains("Recebido:"); }, 15000))
        << memo().toStdString();
    const QStringList lines = memo().split('\n');
    EXPECT_EQ(lines.first(), "PING:127.0.0.50 bytes=64 TTL=128 Timeout=4000 Tempo<1");
    // Six echo lines come first, so the totals sit at indexes 6 to 8 of the split memo.
    EXPECT_EQ(lines.mid(6, 3), (QStringList{"Disparando:6", "Falha:0", "Recebido:6"}));
    // Every echo answered at once: the terminal never rebooted.
    EXPECT_TRUE(memo().endsWith(QStringLiteral(
        "AVISO:\nProcesso pode não ter sido realizado.\nVeifique parâmetro Monitor")));
    // When a series ends, the window clears ConfigJustSent and sets the idle interval again, so
    // the next series is not treated as following a send.
    EXPECT_FALSE(seriesRunning());
    EXPECT_FALSE(m_state.ConfigJustSent);
    EXPECT_EQ(m_state.PingInterval, UdpWindowState::kIdleIntervalMs);
}

TEST_F(UdpWindowTest, AQuickMissIsAFailureNotAReply)
{
    open("127.0.0.60", "02B4E6123456");
    // A NoAnswer outcome after 3 ms is counted as a failure, and its time is still printed, as
    // "00:003".
    m_icmp.setReply("127.0.0.60", {EchoReply::Outcome::NoAnswer, 3, "unreachable"});
    w<PingPanel>("pnPing")->clicked();
    ASSERT_TRUE(waitUntil([&] { return memo().contains("Recebido:"); }, 15000));
    EXPECT_TRUE(memo().startsWith("PING:127.0.0.60 bytes=64 TTL=128 Timeout=4000 Tempo=00:003\n"));
    EXPECT_TRUE(memo().contains("Falha:6\nRecebido:0"));
    // The AVISO warning is appended only to a series that follows a send, so a series started from
    // the panel never has it.
    EXPECT_FALSE(memo().contains("AVISO")) << "no send preceded this series";
}

TEST_F(UdpWindowTest, SlowAnswerCountsAsFailureWithItsTime)
{
    open("127.0.0.61", "02B4E6123456");
    // 1234 ms is printed as seconds and milliseconds: "01:234".
    m_icmp.setAnswered("127.0.0.61", 1234);
    w<PingPanel>("pnPing")->clicked();
    ASSERT_TRUE(waitUntil([&] { return memo().contains("Recebido:"); }, 15000));
    EXPECT_TRUE(memo().startsWith("PING:127.0.0.61 bytes=64 TTL=128 Timeout=4000 Tempo=01:234\n"));
}

TEST_F(UdpWindowTest, StoppingEarlyShowsOnlyCancelado)
{
    open("127.0.0.62", "02B4E6123456");
    m_icmp.setAnswered("127.0.0.62", 1);
    auto *panel = w<PingPanel>("pnPing");
    panel->clicked();
    // Clicking the panel starts the series and turns it red. A second click stops it and turns it
    // green again.
    EXPECT_TRUE(m_state.PingRunning);
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::red));
    // Waiting for three requests makes the stop land in the middle of the series.
    ASSERT_TRUE(waitUntil([&] { return m_icmp.requestCount("127.0.0.62") == 3; }, 10000));
    panel->clicked();
    EXPECT_EQ(memo(), "Cancelado...");
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::green));
    // Two idle intervals cover any echo still under way, so a late result would have shown up in
    // the memo.
    QTest::qWait(2 * UdpWindowState::kIdleIntervalMs);
    EXPECT_EQ(memo(), "Cancelado...") << "an echo under way when stopped records nothing";
}

TEST_F(UdpWindowTest, PingNeedsAnAddress)
{
    open("127.0.0.62", "02B4E6123456");
    // "127.0.0." fails the address check, so the panel reports it and no series starts.
    w<QLineEdit>("edIPLOCAL")->setText("127.0.0.");
    w<PingPanel>("pnPing")->clicked();
    EXPECT_EQ(memo(), QStringLiteral("AVISO\nVerifique endereço IP LOCAL"));
    EXPECT_FALSE(seriesRunning());
}

TEST_F(UdpWindowTest, OtherNetworkWithoutGatewayWarnsInsteadOfPinging)
{
    open("127.0.1.50", "02B4E6123456");
    FrameReceiver receiver("127.0.1.50");
    QTcpServer tcp;
    ASSERT_TRUE(tcp.listen(QHostAddress("127.0.1.50"), kNetConfigPort));
    setFields("127.0.1.50", "127.0.0.10", "0.0.0.0");

    w<QPushButton>("btIP_MAC")->click();
    ASSERT_TRUE(waitUntil([&] { return !receiver.frames().isEmpty(); })) << "the frame still goes";
    const QString warning =
        QStringLiteral("VERIFIQUE:\nIP Local e IP Remoto não estão na mesma família.\n"
                       "Configuração enviada pode não funcionar!");
    // The UDP frame still goes out. The warning then replaces the memo, and no series follows.
    ASSERT_TRUE(waitUntil([&] { return memo() == warning; })) << memo().toStdString();
    EXPECT_FALSE(seriesRunning());

    // TCP checks the networks before connecting. It refuses with the shorter AVISO text, and the
    // listening server shows no connection.
    w<QPushButton>("btTCP")->click();
    EXPECT_EQ(memo(), QStringLiteral("AVISO\nIP Local e IP Remoto não estão na mesma família."));
    QTest::qWait(200);
    EXPECT_FALSE(tcp.hasPendingConnections()) << "TCP refuses to connect";
}

TEST_F(UdpWindowTest, TcpSendsOverAConnectionThenCloses)
{
    open("127.0.0.70", "02B4E6123456");
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress("127.0.0.70"), kNetConfigPort));
    setFields("127.0.0.70", "127.0.0.10", "0.0.0.0");
    m_icmp.setAnswered("127.0.0.70", 1);
    w<QPushButton>("btTCP")->click();
    EXPECT_EQ(status(), "Conectando...");
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    QTcpSocket *peer = server.nextPendingConnection();
    QByteArray got;
    // Reading inside the wait loop collects data that arrives in several pieces before the window
    // disconnects. The readAll after the loop takes bytes that came with the close.
    ASSERT_TRUE(waitUntil(
        [&] {
            got += peer->readAll();
            return peer->state() != QAbstractSocket::ConnectedState;
        },
        5000))
        << "the window closes the connection after the send";
    got += peer->readAll();
    // TCP carries the same bytes as the UDP frame.
    EXPECT_EQ(got,
              QByteArray("\x82"
                         "02B4E6123456;127.0.0.70;1001;127.0.0.10;1001;255.255.255.0;0.0.0.0\x83"));
    EXPECT_TRUE(waitUntil([&] { return seriesRunning(); }));
}

TEST_F(UdpWindowTest, TcpErrorShowsInTheStatus)
{
    open("127.0.0.71", "02B4E6123456");
    setFields("127.0.0.71", "127.0.0.10", "0.0.0.0");
    w<QPushButton>("btTCP")->click();
    ASSERT_TRUE(waitUntil([&] { return status() == QStringLiteral("Erro de conexão"); }));
    EXPECT_FALSE(seriesRunning());
}

TEST_F(UdpWindowTest, ChoosingAHostMovesTheTerminalOntoItsNetwork)
{
    open("10.0.0.77", "02B4E6123456");
    auto *remote = w<QComboBox>("cbIP_Remoto");
    setComboText(w<QComboBox>("cbGATEWAY"), "0.0.0.0");
    remote->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, so setCurrentIndex alone would not
    // trigger the handler. The test emits it by hand.
    emit remote->activated(0);
    EXPECT_EQ(w<QLineEdit>("edIPLOCAL")->text(), "192.168.0.77");

    w<QLineEdit>("edIPLOCAL")->setText("10.0.77");
    emit remote->activated(0);
    // "10.0.77" has only three parts, so the address is left as typed and the memo asks for it to
    // be checked.
    EXPECT_EQ(w<QLineEdit>("edIPLOCAL")->text(), "10.0.77");
    EXPECT_EQ(memo(), QStringLiteral("VERIFIQUE:\nConfiguração do IP Local."));
}

TEST_F(UdpWindowTest, ClosingDuringASeriesWaitsAndResets)
{
    open("127.0.0.80", "02B4E6123456");
    m_icmp.setAnswered("127.0.0.80", 1);
    w<PingPanel>("pnPing")->clicked();
    // The second wait is the close wait: the window is freed once it is over.
    m_window->addressing().setWaits(kShortWaitMs, 300);
    // close() returns false while a series is running. It stops the series, writes the closing
    // notice and leaves the window open.
    EXPECT_FALSE(m_window->close()) << "the window stays while the series winds down";
    EXPECT_EQ(memo(), QStringLiteral("AVISO:\nEncerrando ping... aguarde!\n"));
    EXPECT_FALSE(m_state.PingRunning);
    EXPECT_TRUE(m_state.FirstActivationDone);
    EXPECT_FALSE(m_window->close()) << "a second close waits for the first";
    EXPECT_FALSE(m_window.isNull());
    EXPECT_TRUE(waitUntil([&] {
        // processEvents does not run deferred deletes posted at the current loop level. Sending
        // them explicitly lets deleteLater take effect, and m_window reads null once the window is
        // destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_window.isNull();
    })) << "closed and freed once the wait is over";
}

TEST_F(UdpWindowTest, DestroyedDuringTheCloseWaitEndsCleanly)
{
    open("127.0.0.81", "02B4E6123456");
    m_icmp.setAnswered("127.0.0.81", 1);
    // Delaying each echo keeps one under way when the window is deleted.
    m_icmp.setDelayMs(100);
    w<PingPanel>("pnPing")->clicked();
    m_window->addressing().setWaits(kShortWaitMs, 200);
    EXPECT_FALSE(m_window->close());
    // Deleting the window during the close wait must cancel both the wait and the pending echo
    // result; neither may touch the freed window.
    delete m_window.data(); // the main window closing frees its tools
    QTest::qWait(400);      // past the wait and the echo the series had under way
    EXPECT_TRUE(m_window.isNull());
}

// Every table of cases below prints a case as its name.
template <typename Case>
requires requires(const Case &c)
{
    // The constraint limits this PrintTo to case types that have a name, so googletest prints only
    // those, by name, in failure messages.
    c.name;
}
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the window fixture with a parameter of the given case type, so each table reuses open,
// setFields and the rest.
template <typename Case>
class UdpWindowCases : public UdpWindowTest, public ::testing::WithParamInterface<Case>
{
};

// A send's wait cut short by the window going away, either way it can go.
struct SendWaitCase
{
    // Used as the test name's suffix and in failure messages.
    const char *name;
    // Object name of the button to press.
    const char *button;
    const char *address; // each case its own, as ctest runs them side by side
    bool closeFirst;     // close() (freed later) rather than an outright delete
};

using SendWaitCut = UdpWindowCases<SendWaitCase>;

// Every send enters a wait, shown by sendPending, after which a series would start. The window
// goes away inside that wait, and no echo may be sent for it afterwards.
TEST_P(SendWaitCut, TheWindowGoingAwayMidWaitEndsCleanly)
{
    const SendWaitCase &c = GetParam();
    const QString address = QString::fromLatin1(c.address);
    open(address, "02B4E6123456");
    QTcpServer tcp;
    ASSERT_TRUE(tcp.listen(QHostAddress(address), kNetConfigPort));
    setFields(address, "127.0.0.10", "0.0.0.0");
    // The broadcast cases need an interface to send through; with none, the broadcast fails before
    // any wait.
    broadcastThrough(loopbackAsCard());
    constexpr int kWaitMs = 300;
    // The send wait is long, so the close or delete is sure to land inside it.
    m_window->addressing().setWaits(kWaitMs, kShortWaitMs);
    w<QPushButton>(c.button)->click();
    // For TCP the status passes through "Conectando..." first, so this also waits for the
    // connection and send.
    ASSERT_TRUE(waitUntil([&] { return status() == "Enviando..."; })) << memo().toStdString();
    ASSERT_TRUE(m_window->addressing().sendPending());

    // With no series running, close() succeeds at once; the window is freed later, hence the
    // deferred-delete loop.
    if (c.closeFirst)
        EXPECT_TRUE(m_window->close()) << "no series runs, so it closes at once";
    else
        delete m_window.data();
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_window.isNull();
    }));
    QTest::qWait(2 * kWaitMs); // past the moment the wait would have ended
    EXPECT_TRUE(m_window.isNull());
    EXPECT_TRUE(m_icmp.requests().isEmpty()) << "no series started for a window that is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Sends, SendWaitCut,
    ::testing::Values(SendWaitCase{"IpMacClosed", "btIP_MAC", "127.0.0.91", true},
                      SendWaitCase{"IpMacDeleted", "btIP_MAC", "127.0.0.92", false},
                      SendWaitCase{"BroadcastClosed", "btBroadcast", "127.0.0.93", true},
                      SendWaitCase{"BroadcastDeleted", "btBroadcast", "127.0.0.94", false},
                      SendWaitCase{"TcpClosed", "btTCP", "127.0.0.95", true},
                      SendWaitCase{"TcpDeleted", "btTCP", "127.0.0.96", false}),
    [](const auto &info) { return std::string(info.param.name); });

// The first press starts a send wait. The three later presses, one per send button, must neither
// send nor write to the memo.
TEST_F(UdpWindowTest, PressesDuringASendsWaitAreIgnored)
{
    open("127.0.0.97", "02B4E6123456");
    FrameReceiver receiver("127.0.0.97");
    QTcpServer tcp;
    ASSERT_TRUE(tcp.listen(QHostAddress("127.0.0.97"), kNetConfigPort));
    setFields("127.0.0.97", "127.0.0.10", "0.0.0.0");
    broadcastThrough(loopbackAsCard());
    m_icmp.setAnswered("127.0.0.97", 1);
    // A 200 ms send wait leaves room for the three presses to land inside it.
    m_window->addressing().setWaits(200, kShortWaitMs);
    w<QPushButton>("btIP_MAC")->click();
    for (const char *button : {"btIP_MAC", "btBroadcast", "btTCP"})
        w<QPushButton>(button)->click();
    // An IP/MAC send on the host's network writes nothing to the memo, so text from a broadcast or
    // TCP press would show here.
    EXPECT_EQ(memo(), "") << "the memo of the send under way is left alone";
    ASSERT_TRUE(waitUntil([&] { return seriesRunning(); }));
    // Waits a little longer so that a second frame, if one had been sent, would have arrived.
    QTest::qWait(100);
    EXPECT_EQ(receiver.frames().size(), 1);
    EXPECT_FALSE(tcp.hasPendingConnections());
}

TEST_F(UdpWindowTest, BroadcastSaysWhichInterfacesItLeftBy)
{
    open("127.0.0.98", "02B4E6123456");
    setFields("127.0.0.98", "127.0.0.10", "0.0.0.0");
    const QList<NetworkInterface> card = loopbackAsCard();
    ASSERT_FALSE(card.isEmpty());
    broadcastThrough(card);
    m_icmp.setAnswered("127.0.0.98", 1);
    m_window->addressing().setWaits(200, kShortWaitMs);
    w<QPushButton>("btBroadcast")->click();
    // The memo names each interface the broadcast left by, with its first IPv4 address in
    // parentheses.
    EXPECT_EQ(memo(), QStringLiteral("Enviado por: %1 (%2)")
                          .arg(card.first().name, card.first().ipv4.first().address));
    EXPECT_EQ(status(), "Enviando...");
    EXPECT_TRUE(waitUntil([&] { return seriesRunning(); }));
}

struct UnsentCase
{
    const char *name;
    // Handed to broadcastThrough as every interface the broadcast may use.
    QList<NetworkInterface> interfaces;
    // Expected start of the memo; the system's own error text may follow it.
    const char *memo;
};

using BroadcastUnsent = UdpWindowCases<UnsentCase>;

TEST_P(BroadcastUnsent, SaysWhyAndStartsNoSeries)
{
    open("127.0.0.99", "02B4E6123456");
    setFields("127.0.0.99", "127.0.0.10", "0.0.0.0");
    broadcastThrough(GetParam().interfaces);
    w<QPushButton>("btBroadcast")->click();
    // Only the prefix is compared, because the refusal case ends with text from the system.
    EXPECT_TRUE(memo().startsWith(QString::fromUtf8(GetParam().memo))) << memo().toStdString();
    EXPECT_EQ(status(), "Falha no envio");
    EXPECT_FALSE(m_window->addressing().sendPending());
    // Three short waits pass the moment a series would have started had the send counted as done.
    QTest::qWait(3 * kShortWaitMs);
    EXPECT_FALSE(seriesRunning());
    EXPECT_FALSE(m_state.ConfigJustSent);
}

NetworkInterface interfaceNamed(const char *name, unsigned index, bool up, bool loopback)
{
    NetworkInterface iface;
    iface.name = QString::fromLatin1(name);
    iface.index = index;
    iface.up = up;
    iface.loopback = loopback;
    iface.ipv4 = {{QStringLiteral("127.0.0.99"), QStringLiteral("255.0.0.0")}};
    return iface;
}

// Down and loopback interfaces are skipped, which leaves nothing to send by. An index no interface
// has gets past that filter and fails in the system, whose error follows "gone0: ".
INSTANTIATE_TEST_SUITE_P(
    Interfaces, BroadcastUnsent,
    ::testing::Values(
        UnsentCase{
            "NoInterfaceAtAll", {}, "AVISO\nNada enviado: nenhuma interface de rede IPv4 ativa."},
        UnsentCase{"OnlyDownOrLoopback",
                   {interfaceNamed("down0", 1, false, false), interfaceNamed("lo", 1, true, true)},
                   "AVISO\nNada enviado: nenhuma interface de rede IPv4 ativa."},
        // An index no interface has: the system refuses the send.
        UnsentCase{"SystemRefuses",
                   {interfaceNamed("gone0", 0x7ffffff0u, true, false)},
                   "AVISO\nNada enviado:\ngone0: "}),
    [](const auto &info) { return std::string(info.param.name); });

// Texts the shape check lets through but that read differently elsewhere
// ("010" is octal to some readers): refused before anything is sent.
struct LooseCase
{
    const char *name;
    const char *action;   // a button, or "pnPing"
    const char *terminal; // edIPLOCAL
    const char *remote;   // cbIP_Remoto
    const char *mask;     // edMASK
    const char *memo;
};

using LooseAddress = UdpWindowCases<LooseCase>;

// Each case refuses one malformed field before any send or echo. Receivers wait at both readings
// of the text, and no echo request, series or sending status may follow.
TEST_P(LooseAddress, IsRefusedNamingTheFieldAndNothingIsSent)
{
    const LooseCase &c = GetParam();
    const QString terminal = QString::fromLatin1(c.terminal);
    open(terminal, "02B4E6123456");
    // Where the text would lead as octal, and as decimal.
    const QString network = terminal.left(terminal.lastIndexOf('.') + 1);
    FrameReceiver octal(network + "8");
    FrameReceiver decimal(network + "10");
    setFields(terminal, QString::fromLatin1(c.remote), "0.0.0.0");
    w<QLineEdit>("edMASK")->setText(QString::fromLatin1(c.mask));
    // Gives the broadcast case an interface, so a wrong send would really go out.
    broadcastThrough(loopbackAsCard());
    if (QLatin1String(c.action) == QLatin1String("pnPing"))
        w<PingPanel>("pnPing")->clicked();
    else
        w<QPushButton>(c.action)->click();
    // The memo is AVISO, the field's own message, then the rule text naming the accepted form.
    EXPECT_EQ(memo(), QStringLiteral("AVISO\n") + QString::fromUtf8(c.memo) +
                          QStringLiteral(".\nUse quatro números de 0 a 255 separados por pontos, "
                                         "sem zeros à esquerda."));
    QTest::qWait(3 * kShortWaitMs);
    EXPECT_TRUE(octal.frames().isEmpty());
    EXPECT_TRUE(decimal.frames().isEmpty());
    EXPECT_TRUE(m_icmp.requests().isEmpty());
    EXPECT_FALSE(seriesRunning());
    EXPECT_NE(status(), "Enviando...");
    EXPECT_NE(status(), "Conectando...");
}

// Each terminal case uses its own third part, so the receivers of cases running side by side never
// share an address. The mask case fails on 256, which is above 255.
INSTANTIATE_TEST_SUITE_P(
    Fields, LooseAddress,
    ::testing::Values(LooseCase{"IpMacTerminal", "btIP_MAC", "127.0.1.010", "127.0.1.1",
                                "255.255.255.0", "IP Local inválido: \"127.0.1.010\""},
                      LooseCase{"BroadcastTerminal", "btBroadcast", "127.0.2.010", "127.0.2.1",
                                "255.255.255.0", "IP Local inválido: \"127.0.2.010\""},
                      LooseCase{"TcpTerminal", "btTCP", "127.0.3.010", "127.0.3.1", "255.255.255.0",
                                "IP Local inválido: \"127.0.3.010\""},
                      LooseCase{"PingTerminal", "pnPing", "127.0.4.010", "127.0.4.1",
                                "255.255.255.0", "IP Local inválido: \"127.0.4.010\""},
                      LooseCase{"IpMacHost", "btIP_MAC", "127.0.5.20", "127.0.5.01",
                                "255.255.255.0", "IP Remoto inválido: \"127.0.5.01\""},
                      LooseCase{"BroadcastMask", "btBroadcast", "127.0.6.20", "127.0.6.1",
                                "255.255.256.0", "Mascara de rede inválido: \"255.255.256.0\""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
