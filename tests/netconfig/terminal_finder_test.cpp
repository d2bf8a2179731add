// The finder's sweep on its worker thread, driven through the UDP window.

#include "netconfig/terminal_finder.h"
#include "netconfig/thrd_find_term.h"
#include "netconfig/window_ping.h"
#include "udp_window_fixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace {

// An echo that takes a little while and records the thread it ran on.
class SlowEcho final : public IcmpEcho
{
public:
    // Sleeps 5 ms per echo so the sweep is still running when cancel or window deletion arrives.
    // The mutex guards the lists because echoes run on the sweep thread while count is read from
    // the test's thread.
    EchoReply echo(const EchoRequest &request) override
    {
        QThread::msleep(5);
        const QMutexLocker lock(&m_mutex);
        requests.append(request);
        threads.insert(QThread::currentThread());
        return {};
    }
    void echoAsync(const EchoRequest &, QObject *, Done) override {}
    [[nodiscard]] QString unavailableReason() const override { return {}; }
    int count()
    {
        const QMutexLocker lock(&m_mutex);
        return int(requests.size());
    }
    QMutex m_mutex;
    QList<EchoRequest> requests;
    QSet<QThread *> threads;
};

class FinderTest : public UdpWindowTest
{
protected:
    // A finished sweep needs both the final memo line and the find button visible again.
    bool finished()
    {
        return memo() == "Finalizado!" && w<QToolButton>("sbFind")->isVisibleTo(m_window);
    }
    // Every address echoed so far, in the order the sweep sent them.
    QStringList swept()
    {
        QStringList addresses;
        for (const EchoRequest &r : m_icmp.requests())
            addresses << r.address;
        return addresses;
    }
};

TEST_F(FinderTest, IntervalSweepsBetweenTheTwoAddressesInAscendingOrder)
{
    open("127.0.0.200", "02B4E6123456");
    w<QLineEdit>("edIPLOCAL")->setText("127.0.0.200");
    w<QComboBox>("cbIP_Remoto")->setEditText("127.0.9.20");
    auto *rede = w<QCheckBox>("cbRede");
    rede->click();
    EXPECT_EQ(rede->text(), "Pesq. Intervalo");
    EXPECT_EQ(rede->toolTip(), "Pesquisa de IP Local a IP Remoto");

    w<QToolButton>("sbFind")->click();
    EXPECT_FALSE(w<QToolButton>("sbFind")->isVisibleTo(m_window));
    EXPECT_TRUE(w<QToolButton>("sbCancelFind")->isVisibleTo(m_window));
    // The last octets 200 and 20 give a range of 180 steps and 181 addresses, 20 through 200
    // inclusive, all on the remote address's network 127.0.9.
    EXPECT_EQ(w<QProgressBar>("ProgressBar1")->maximum(), 180);
    ASSERT_TRUE(waitUntil([&] { return finished(); }, 20000)) << memo().toStdString();

    const QStringList addresses = swept();
    ASSERT_EQ(addresses.size(), 181);
    EXPECT_EQ(addresses.first(), "127.0.9.20") << "on the remote address's network";
    EXPECT_EQ(addresses.last(), "127.0.9.200");
    for (int i = 0; i < addresses.size(); ++i)
        ASSERT_EQ(addresses[i], QStringLiteral("127.0.9.%1").arg(20 + i));
    // Every sweep echo uses the send-only timeout, and the progress bar is back at 0 once done.
    for (const EchoRequest &r : m_icmp.requests())
        ASSERT_EQ(r.timeoutMs, WindowPing::kSendOnlyTimeoutMs);
    EXPECT_EQ(w<QProgressBar>("ProgressBar1")->value(), 0);
}

TEST_F(FinderTest, UnreadableOctetFallsBackToTheWholeNetwork)
{
    open("127.0.0.5", "02B4E6123456");
    // The local address ends in a dot, so its last octet cannot be read. The sweep then covers
    // hosts 1 to 254 of 127.0.3, and the check box stays checked while its text changes to "Pesq.
    // Rede".
    w<QLineEdit>("edIPLOCAL")->setText("127.0.3.");
    w<QComboBox>("cbIP_Remoto")->setEditText("");
    auto *rede = w<QCheckBox>("cbRede");
    rede->click();
    w<QToolButton>("sbFind")->click();
    EXPECT_TRUE(rede->isChecked());
    EXPECT_EQ(rede->text(), "Pesq. Rede");
    ASSERT_TRUE(waitUntil([&] { return finished(); }, 30000));
    EXPECT_EQ(swept().size(), 254);
    EXPECT_EQ(swept().first(), "127.0.3.1");
    EXPECT_EQ(swept().last(), "127.0.3.254");
}

TEST_F(FinderTest, WithoutAddressesOnlyTheWarningShows)
{
    open("", "02B4E6123456");
    w<QLineEdit>("edIPLOCAL")->clear();
    w<QComboBox>("cbIP_Remoto")->setEditText("");
    w<QToolButton>("sbFind")->click();
    ASSERT_EQ(m_prompts.shown.size(), 1);
    EXPECT_EQ(m_prompts.shown[0].text, "Informe o IP Local ou IP Remoto");
    EXPECT_EQ(m_prompts.shown[0].caption, "Aviso");
    EXPECT_EQ(m_prompts.shown[0].icon, Prompts::Icon::Warning);
    // Nothing is started: the finder has no thread and the find button stays visible.
    EXPECT_EQ(m_window->finder().thread(), nullptr);
    EXPECT_TRUE(w<QToolButton>("sbFind")->isVisibleTo(m_window));
}

TEST_F(FinderTest, CancelStopsTheSweepAndSwapsTheButtonsAtOnce)
{
    SlowEcho slow;
    open("127.0.0.5", "02B4E6123456", &slow);
    w<QToolButton>("sbFind")->click();
    // QPointer watches the sweep thread, which deletes itself later, so DeferredDelete events must
    // be flushed before it clears.
    QPointer<ThrdFindTerm> thread = m_window->finder().thread();
    ASSERT_TRUE(thread);
    ASSERT_TRUE(waitUntil([&] { return slow.count() >= 5; }));
    EXPECT_TRUE(memo().startsWith("Localizando... ")) << memo().toStdString();
    w<QToolButton>("sbCancelFind")->click();
    // The buttons swap as soon as cancel is clicked, before the thread has stopped, and
    // "Cancelado!" appears later.
    EXPECT_TRUE(w<QToolButton>("sbFind")->isVisibleTo(m_window));
    EXPECT_FALSE(w<QToolButton>("sbCancelFind")->isVisibleTo(m_window));
    ASSERT_TRUE(waitUntil([&] { return memo() == "Cancelado!"; }));
    const int echoes = slow.count();
    EXPECT_LT(echoes, 254);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return thread.isNull();
    })) << "the thread frees itself";
    // No echo follows the thread's end, and none ran on the test's thread.
    EXPECT_EQ(slow.count(), echoes);
    EXPECT_FALSE(slow.threads.contains(QThread::currentThread())) << "never on the window's thread";
}

TEST_F(FinderTest, VisibleStepsAreKeptInAscendingOrderWithoutAwaitingAnswers)
{
    open("127.0.0.5", "02B4E6123456");
    w<QLineEdit>("edIPLOCAL")->setText("127.0.4.250");
    w<QComboBox>("cbIP_Remoto")->setEditText("127.0.4.240");
    w<QCheckBox>("cbRede")->click();
    QStringList shown;
    auto *memoBox = w<QPlainTextEdit>("Memo1");
    QObject::connect(memoBox, &QPlainTextEdit::textChanged, memoBox,
                     [&] { shown << memoBox->toPlainText(); });
    w<QToolButton>("sbFind")->click();
    ASSERT_TRUE(waitUntil([&] { return finished(); }, 20000)) << memo().toStdString();

    QStringList expected;
    // Here the remote field holds the lower octet, yet the steps still run upward from 240 to 250.
    // Each memo change is recorded in order, with nothing between the steps and the final line.
    for (int octet = 240; octet <= 250; ++octet)
        expected << QStringLiteral("Localizando... %1").arg(octet);
    expected << "Finalizado!";
    EXPECT_EQ(shown, expected);
    for (const EchoRequest &r : m_icmp.requests())
        EXPECT_EQ(r.timeoutMs, 0) << "an answer is never awaited";
}

TEST_F(FinderTest, WithoutIcmpTheSweepSaysWhyInsteadOfFinishing)
{
    open("127.0.0.5", "02B4E6123456");
    // An unavailable echo makes the first request fail. The memo shows the reason instead of the
    // finished text, and the buttons and progress bar are restored.
    m_icmp.setUnavailable(QStringLiteral("Eco ICMP indisponível (teste)"));
    w<QToolButton>("sbFind")->click();
    ASSERT_TRUE(waitUntil([&] { return memo() == "Eco ICMP indisponível (teste)"; }, 10000))
        << memo().toStdString();
    EXPECT_TRUE(w<QToolButton>("sbFind")->isVisibleTo(m_window));
    EXPECT_FALSE(w<QToolButton>("sbCancelFind")->isVisibleTo(m_window));
    EXPECT_EQ(w<QProgressBar>("ProgressBar1")->value(), 0);
    EXPECT_EQ(m_icmp.requests().size(), 1) << "the sweep ends at the first refusal";
    // Waiting three watch intervals gives a late finish line time to appear.
    QTest::qWait(3 * TerminalFinder::kWatchIntervalMs);
    EXPECT_EQ(memo(), "Eco ICMP indisponível (teste)") << "never followed by Finalizado!";
}

TEST_F(FinderTest, ABaseWithLeadingZerosIsRefusedNamingItsField)
{
    open("127.0.0.5", "02B4E6123456");
    // A leading zero in the remote address is refused before any thread starts, and the memo names
    // the field.
    w<QComboBox>("cbIP_Remoto")->setEditText("127.0.010.1");
    w<QToolButton>("sbFind")->click();
    EXPECT_EQ(memo(), QStringLiteral("AVISO\nIP Remoto inválido: \"127.0.010.1\".\nUse quatro "
                                     "números de 0 a 255 separados por pontos, sem zeros à "
                                     "esquerda."));
    EXPECT_EQ(m_window->finder().thread(), nullptr);
    EXPECT_TRUE(w<QToolButton>("sbFind")->isVisibleTo(m_window));
    QTest::qWait(50);
    EXPECT_TRUE(m_icmp.requests().isEmpty());
}

TEST_F(FinderTest, DestroyingTheWindowMidSweepStopsAndJoinsTheThread)
{
    SlowEcho slow; // outlives the window, as the echo service outlives every window
    open("127.0.0.5", "02B4E6123456", &slow);
    w<QToolButton>("sbFind")->click();
    QPointer<ThrdFindTerm> thread = m_window->finder().thread();
    ASSERT_TRUE(thread);
    ASSERT_TRUE(waitUntil([&] { return slow.count() >= 5; }));
    // Deleting the window stops and joins the sweep thread at once, so the QPointer is null
    // without any events being pumped.
    delete m_window.data(); // the program quitting mid-sweep
    EXPECT_TRUE(thread.isNull()) << "joined and freed with the window";
    const int echoes = slow.count();
    EXPECT_LT(echoes, 254);
    QTest::qWait(50);
    EXPECT_EQ(slow.count(), echoes) << "no echo after the window is gone";
}

TEST_F(FinderTest, SeriesAfterASweepKeepsItsOwnTimeout)
{
    open("127.0.0.90", "02B4E6123456");
    m_icmp.setAnswered("127.0.0.90", 1);
    w<QToolButton>("sbFind")->click();
    QPointer<ThrdFindTerm> sweep = m_window->finder().thread();
    w<PingPanel>("pnPing")->clicked(); // both at once: their echoes take turns
    // The series writes the same memo, so the sweep's end shows as its thread ending.
    ASSERT_TRUE(waitUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return sweep.isNull();
        },
        30000));
    ASSERT_TRUE(waitUntil([&] { return !seriesRunning(); }, 15000));
    int seriesEchoes = 0;
    for (const EchoRequest &r : m_icmp.requests()) {
        // Series echoes are told apart from the sweep's echoes to the same address by their
        // timeout.
        if (r.address == "127.0.0.90" && r.timeoutMs == WindowPing::kSeriesTimeoutMs)
            ++seriesEchoes;
    }
    EXPECT_EQ(seriesEchoes, 6);
    m_icmp.clearRequests();
    // After the clear, a new series' first echo must still carry the series timeout and not one
    // left over from the sweep.
    w<PingPanel>("pnPing")->clicked();
    ASSERT_TRUE(waitUntil([&] { return m_icmp.requests().size() == 1; }));
    EXPECT_EQ(m_icmp.requests().first().timeoutMs, WindowPing::kSeriesTimeoutMs);
}

} // namespace
