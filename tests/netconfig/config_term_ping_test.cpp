/*
 * Drives the window's ping button against a fake echo that answers, stays silent, waits or reports
 * ping as unavailable, and checks what the screen shows. A series is four numbered lines and then
 * the dashed line. The button's image index shows 1 when idle and 2 while running, and timer1's
 * interval spaces the pings. The tests also check what happens when a click arrives during a
 * series or while an echo is pending, when the window closes mid-echo, and when there is no
 * address.
 */
#include "config_term_fixture.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The line that closes every series, including one cut short because ping is unavailable.
const QString kSeriesEnd = QStringLiteral("--------------------------//-------------------------");

// The fake clock stands still, so every line carries the same time of day.
QString pingLine(const char *outcome, int number)
{
    // pingLine("Respondendo", 1) gives "03:04:05:678 - Respondendo [1]".
    return QStringLiteral("03:04:05:678 - %1 [%2]").arg(QLatin1String(outcome)).arg(number);
}

EchoReply noAnswer()
{
    return {EchoReply::Outcome::NoAnswer, 1000, {}};
}

} // namespace

class ConfigTermPingTest : public ConfigTermWindowTest
{
protected:
    void SetUp() override
    {
        openWindow();
        m_button = findNamed<QToolButton>(m_window, QStringLiteral("tbPing"));
    }

    [[nodiscard]] bool seriesEnded(int timeoutMs = 10000)
    {
        return waitUntil([this] { return shownLines().contains(kSeriesEnd); }, timeoutMs);
    }

    [[nodiscard]] int imageIndex() const { return m_button->property("imageIndex").toInt(); }

    QToolButton *m_button = nullptr;
};

TEST_F(ConfigTermPingTest, FourAnsweredPingsThenTheDashedLine)
{
    m_icmp.setAnswered(QString::fromLatin1(kAddress));
    // Idle before the click; 2 marks a running series, and the image returns to 1 once the series
    // ends.
    EXPECT_EQ(imageIndex(), 1);
    m_button->click();
    ASSERT_TRUE(waitUntil([this] { return imageIndex() == 2; }));
    ASSERT_TRUE(seriesEnded());
    EXPECT_EQ(shownLines(),
              (QStringList{pingLine("Respondendo", 1), pingLine("Respondendo", 2),
                           pingLine("Respondendo", 3), pingLine("Respondendo", 4), kSeriesEnd}));
    EXPECT_EQ(imageIndex(), 1);
    const QList<EchoRequest> requests = m_icmp.requests();
    ASSERT_EQ(requests.size(), 4);
    for (const EchoRequest &r : requests) {
        EXPECT_EQ(r.address, QString::fromLatin1(kAddress));
        // Every request has the same size, TTL and timeout.
        EXPECT_EQ(r.dataSize, 56);
        EXPECT_EQ(r.ttl, 64);
        EXPECT_EQ(r.timeoutMs, 1000);
    }
    // After a series the timer is back at its base interval and stopped.
    EXPECT_EQ(m_window->terminal().timer1().interval(), 500);
    EXPECT_FALSE(m_window->terminal().timer1().isActive());
}

TEST_F(ConfigTermPingTest, SilenceWidensTheIntervalAndAnAnswerResetsIt)
{
    const QString address = QString::fromLatin1(kAddress);
    m_icmp.setReply(address, noAnswer());
    QList<int> intervals;
    QObject::connect(&m_window->terminal(), &ConfigTerminal::viewChanged, [&] {
        // Read once the line is in and the timer is set for the next ping.
        QTimer::singleShot(0, m_window, [&] {
            // Silent pings widen the gap by 500 ms each: 1000, then 1500. Once the third reading
            // is in, the fake starts answering, and the next gap drops back to 500.
            intervals.append(m_window->terminal().timer1().interval());
            if (intervals.size() == 3)
                m_icmp.setAnswered(address);
        });
    });
    m_button->click();
    ASSERT_TRUE(seriesEnded());
    EXPECT_EQ(shownLines(),
              (QStringList{pingLine("Sem Resposta", 1), pingLine("Sem Resposta", 2),
                           pingLine("Respondendo", 3), pingLine("Respondendo", 4), kSeriesEnd}));
    // The first entry is the view being cleared for the new series.
    ASSERT_GE(intervals.size(), 5);
    EXPECT_EQ(intervals.mid(1, 4), (QList<int>{1000, 1500, 500, 500}));
    EXPECT_EQ(m_window->terminal().timer1().interval(), 500);
}

TEST_F(ConfigTermPingTest, ClickDuringASeriesAddsAPingWithTheCurrentNumber)
{
    m_icmp.setAnswered(QString::fromLatin1(kAddress));
    m_button->click();
    // The extra click comes after the first line is shown and pings once with the current number.
    // So "2" appears twice, and five requests go out in all.
    ASSERT_TRUE(waitUntil([this] { return shownLines().size() == 2; }));
    m_button->click();
    ASSERT_TRUE(seriesEnded());
    EXPECT_EQ(shownLines(), (QStringList{pingLine("Respondendo", 1), pingLine("Respondendo", 2),
                                         pingLine("Respondendo", 2), pingLine("Respondendo", 3),
                                         pingLine("Respondendo", 4), kSeriesEnd}));
    EXPECT_EQ(m_icmp.requests().size(), 5);
}

TEST_F(ConfigTermPingTest, WaitingForAnEchoLeavesTheWindowResponsive)
{
    m_icmp.setDelayMs(800);
    m_icmp.setAnswered(QString::fromLatin1(kAddress));
    QElapsedTimer elapsed;
    elapsed.start();
    m_button->click();
    // The echo takes 800 ms, so a click that returns within 400 ms did not wait for it.
    EXPECT_LT(elapsed.elapsed(), 400) << "the click must not wait for the echo";
    // A second click while the echo is out is served after it, not in parallel.
    m_button->click();
    // Only one echo is out at a time; the second click's request follows the first reply.
    EXPECT_EQ(m_icmp.requests().size(), 1);
    ASSERT_TRUE(waitUntil([this] { return m_icmp.requests().size() == 2; }, 5000));
    EXPECT_TRUE(shownLines().isEmpty() || shownLines() == QStringList{QString()})
        << "the queued click starts the series over";
    ASSERT_TRUE(waitUntil([this] { return !shownLines().value(0).isEmpty(); }, 5000));
    EXPECT_EQ(shownLines().value(0), pingLine("Respondendo", 1));
}

TEST_F(ConfigTermPingTest, ClosingTheWindowDuringAnEchoIsSafe)
{
    m_icmp.setDelayMs(300);
    m_button->click();
    m_window->close();
    ASSERT_TRUE(waitUntil([this] {
        // Runs the pending deferred deletions so that m_window, a QPointer, turns null once the
        // window is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_window.isNull();
    }));
    // The echo's answer arrives after the window is gone and goes nowhere.
    waitUntil([] { return false; }, 500);
    // The single request sent before closing is the only one; no series continues without a
    // window.
    EXPECT_EQ(m_icmp.requests().size(), 1);
}

TEST_F(ConfigTermPingTest, PcThatCannotPingSaysSoOnceAndStops)
{
    // One attempt, one line with the reason and the time, the dashed line, and the button back to
    // idle.
    m_icmp.setUnavailable(QStringLiteral("no ICMP socket permitted"));
    m_button->click();
    ASSERT_TRUE(seriesEnded());
    EXPECT_EQ(shownLines(),
              (QStringList{QStringLiteral("03:04:05:678 - no ICMP socket permitted"), kSeriesEnd}));
    EXPECT_EQ(m_icmp.requests().size(), 1);
    EXPECT_EQ(imageIndex(), 1);
}

TEST_F(ConfigTermPingTest, NoAddressNoPing)
{
    auto *address = m_window->findChild<QComboBox *>(QStringLiteral("edEndIP"));
    ASSERT_NE(address, nullptr);
    // An empty address sends no request, and the screen shows two entries of one space each.
    address->setEditText(QString());
    m_button->click();
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(m_icmp.requests().isEmpty());
    EXPECT_EQ(shownLines(), (QStringList{" ", " "}));
}
