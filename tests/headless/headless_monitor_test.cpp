// The headless monitor in-process, over the same fake platform as the main
// window's tests: its greeting next to the window's, its JSON lines, its
// metrics page after three terminals connect and one is dropped, and what it
// writes when it stops.

#include "core/varnelo_core.h"
#include "harness/fake_icmp_echo.h"
#include "harness/main_window_fixture.h"
#include "headless/headless_monitor.h"
#include "headless/http_fetch.h"
#include "server/terminal_server.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

namespace {

// The PC's ARP table after talking to the loopback terminals.
const QList<ArpEntry> kArpTable = ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"},
                                              {"127.0.0.21", "02-a0-c1-d2-e1-21"},
                                              {"127.0.0.22", "02-a0-c1-d2-e1-22"},
                                              {"127.0.0.23", "02-a0-c1-d2-e1-33"}});

// The expected form of an event's time: the fake clock's instant in UTC, as ISO text with
// milliseconds, which is how the connected event must carry it.
QString isoUtc(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

// Runs a HeadlessMonitor over a second VarneloCore built on the fixture's fake platform and
// captures its JSON lines in an in-memory buffer; the window fixture stays available for a test
// that compares the monitor with the window.
class HeadlessMonitorTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Every test here uses this ARP table, so each loopback source the tests connect from has
        // a MAC that greetings, events and metrics can show.
        host.arp = kArpTable;
    }

    void TearDown() override
    {
        // The monitor goes first, then its core; it was given that core and the output by
        // reference. The fixture's window and core go after them.
        monitor.reset();
        headlessCore.reset();
        MainWindowTest::TearDown();
    }

    // The monitor over the test's folder; settings are more [Config] lines.
    void startMonitor(const QByteArray &extraSettings = {}, HeadlessMonitor::Options options = {})
    {
        // A free port is written into the settings before the core is made, and the monitor then
        // listens on it.
        port = FreeTcpPort();
        ASSERT_NE(port, 0);
        writeSettings("PortaTCP=" + QByteArray::number(port) + "\r\n" + extraSettings);
        platform = Platform{&prompts, echoService, &desktop, &host, &clock, folders};
        headlessCore = std::make_unique<VarneloCore>(platform);
        ASSERT_TRUE(output.open(QIODevice::ReadWrite));
        // Each event line goes into the buffer, and the writer reports success only when the whole
        // line was written; events take their time from the fake clock.
        out = std::make_unique<EventOutput>(
            [this](const QByteArray &line) { return output.write(line) == line.size(); }, clock);
        monitor = std::make_unique<HeadlessMonitor>(*headlessCore, *out, options);
        QString error;
        // On failure start puts its reason in error, which then becomes the failure message.
        ASSERT_TRUE(monitor->start(&error)) << error.toStdString();
    }

    // Waits until the server's connection list knows the source address, so the next step of a
    // test finds the terminal registered.
    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
        EXPECT_TRUE(client->connectTo(port));
        EXPECT_TRUE(waitUntil(
            [&] { return headlessCore->server().FindConnection(QString::fromLatin1(source)) >= 0; }));
        return client;
    }

    // Parses the whole buffer again on each call, one JSON object per newline-ended line. Empty
    // pieces, such as the one after the final newline, are skipped, and a line that is not JSON
    // fails the test.
    QList<QJsonObject> events() const
    {
        QList<QJsonObject> objects;
        for (const QByteArray &line : output.data().split('\n')) {
            if (line.isEmpty())
                continue;
            QJsonParseError error{};
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            objects.append(document.object());
        }
        return objects;
    }

    // Keeps the events whose event field matches, in output order.
    QList<QJsonObject> eventsNamed(const QString &name) const
    {
        QList<QJsonObject> named;
        for (const QJsonObject &object : events()) {
            if (object.value(QStringLiteral("event")).toString() == name)
                named.append(object);
        }
        return named;
    }

    // Polls the re-parsed output until some event of that name carries that address.
    bool waitForEvent(const QString &name, const QString &address, int timeoutMs = 10000)
    {
        return waitUntil(
            [&] {
                for (const QJsonObject &object : eventsNamed(name)) {
                    if (object.value(QStringLiteral("address")).toString() == address)
                        return true;
                }
                return false;
            },
            timeoutMs);
    }

    // The log files are read from the program folder, which is where stopping writes Log.txt and
    // Log.csv.
    QByteArray readFile(const QString &name) const
    {
        QFile file(folders.program + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // This core is separate from the fixture's core, so a window and a monitor can both exist in
    // one test.
    std::unique_ptr<VarneloCore> headlessCore;
    QBuffer output;
    std::unique_ptr<EventOutput> out;
    std::unique_ptr<HeadlessMonitor> monitor;
};

TEST_F(HeadlessMonitorTest, GreetsATerminalWithTheWindowsBytes)
{
    // The window first, over the same ARP listing, then the monitor.
    QByteArray windowGreeting;
    {
        // The window takes the first free port. It and its core are destroyed before the monitor
        // starts, so only one server runs, and the monitor then picks a new free port.
        openListening();
        LoopbackClient client(QStringLiteral("127.0.0.5"));
        ASSERT_TRUE(client.connectTo(port));
        // Waiting through the MAC makes sure the whole greeting has arrived before it is copied.
        // The MAC is the ARP entry 02-a0-c1-d2-e1-23 with the dashes removed and upper-cased:
        // 02A0C1D2E123.
        ASSERT_TRUE(client.waitForData("127.0.0.5\r\n02A0C1D2E123"));
        windowGreeting = client.received();
        window.reset();
        core.reset();
    }
    startMonitor();
    auto client = connectFrom("127.0.0.5");
    // The monitor must send exactly the window's bytes: the wait proves they are contained, and
    // the equality proves nothing else was sent.
    ASSERT_TRUE(client->waitForData(windowGreeting));
    EXPECT_EQ(client->received(), windowGreeting);
    // The greeting opens with the cursor-home and clear-screen escape sequences, then the address
    // and CR LF.
    EXPECT_TRUE(windowGreeting.startsWith("\x1b[H\x1b[J127.0.0.5\r\n"));
}

TEST_F(HeadlessMonitorTest, PrintsConnectDataAndDisconnectAsJsonLines)
{
    startMonitor();
    const QList<QJsonObject> start = eventsNamed(QStringLiteral("started"));
    // Exactly one started event is written during start, and its message names the port.
    ASSERT_EQ(start.size(), 1);
    EXPECT_EQ(start.first().value(QStringLiteral("message")).toString(),
              QStringLiteral("port %1").arg(port));

    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForEvent(QStringLiteral("connected"), QStringLiteral("127.0.0.5")));
    // Two bytes, A and ESC, sent as an explicit two-byte array.
    client->send(QByteArray("A\x1b", 2));
    ASSERT_TRUE(waitForEvent(QStringLiteral("data"), QStringLiteral("127.0.0.5")));
    client->disconnect();
    ASSERT_TRUE(waitForEvent(QStringLiteral("disconnected"), QStringLiteral("127.0.0.5")));

    const QJsonObject connected = eventsNamed(QStringLiteral("connected")).first();
    // The connected event holds exactly these four fields; its time equals the fake clock's now,
    // because this test never moves that clock.
    EXPECT_EQ(connected,
              (QJsonObject{{QStringLiteral("event"), QStringLiteral("connected")},
                           {QStringLiteral("address"), QStringLiteral("127.0.0.5")},
                           {QStringLiteral("mac"), QStringLiteral("02A0C1D2E123")},
                           {QStringLiteral("time"), isoUtc(clock.now())}}));
    // The bytes may be spread over several data events, so the hex fields of all of them are
    // decoded and joined before they are compared with the two bytes sent.
    QByteArray received;
    for (const QJsonObject &data : eventsNamed(QStringLiteral("data")))
        received += QByteArray::fromHex(data.value(QStringLiteral("hex")).toString().toLatin1());
    EXPECT_EQ(received, QByteArray("A\x1b", 2));
    EXPECT_EQ(eventsNamed(QStringLiteral("disconnected")).first().value(QStringLiteral("mac")),
              QStringLiteral("02A0C1D2E123"));
    // One line per event, each a whole object.
    EXPECT_TRUE(output.data().endsWith('\n'));
}

TEST_F(HeadlessMonitorTest, MetricsShowTheFleetAfterADrop)
{
    FakeIcmpEcho echo;
    echo.setAnswered(QStringLiteral("127.0.0.21"), 3);
    echo.setAnswered(QStringLiteral("127.0.0.22"), 4);
    echoService = &echo; // 127.0.0.23 never answers
    // The options ask for metrics on a free localhost port, so metricsPort must be non-zero once
    // the monitor has started.
    startMonitor("Status=100\r\nRetry=1\r\n",
                 HeadlessMonitor::Options{0, QHostAddress(QHostAddress::LocalHost), FreeTcpPort()});
    ASSERT_NE(monitor->metricsPort(), 0);

    auto first = connectFrom("127.0.0.21");
    auto second = connectFrom("127.0.0.22");
    auto silent = connectFrom("127.0.0.23");
    first->send("123");
    // Twenty seconds for the drop, which depends on polls of a terminal that never answers.
    ASSERT_TRUE(waitForEvent(QStringLiteral("dropped"), QStringLiteral("127.0.0.23"), 20000));
    ASSERT_TRUE(waitForEvent(QStringLiteral("disconnected"), QStringLiteral("127.0.0.23")));
    ASSERT_TRUE(waitForEvent(QStringLiteral("echo"), QStringLiteral("127.0.0.22")));
    ASSERT_TRUE(waitForEvent(QStringLiteral("data"), QStringLiteral("127.0.0.21")));

    const HttpAnswer metrics = HttpFetch(monitor->metricsPort(), QStringLiteral("/metrics"));
    ASSERT_TRUE(metrics.finished);
    ASSERT_EQ(metrics.status, 200);
    EXPECT_TRUE(metrics.contentType.startsWith(QStringLiteral("text/plain; version=0.0.4")));
    const QByteArray &page = metrics.body;
    const QList<QByteArray> expected = {
        "varnelo_terminals_connected 2\n",
        "varnelo_connections_total 3\n",
        "varnelo_drops_total 1\n",
        "varnelo_received_bytes_total 3\n",
        "varnelo_terminal_last_echo_milliseconds{address=\"127.0.0.22\",mac=\"02A0C1D2E122\"} 4\n",
        "varnelo_terminal_echo_failures{address=\"127.0.0.21\",mac=\"02A0C1D2E121\"} 0\n",
        "varnelo_terminal_received_bytes_total{address=\"127.0.0.21\",mac=\"02A0C1D2E121\"} 3\n",
        "# TYPE varnelo_uptime_seconds gauge\n",
    };
    for (const QByteArray &line : expected)
        EXPECT_TRUE(page.contains(line)) << line.toStdString() << "\nnot in:\n" << page.toStdString();
    // The dropped terminal's series are gone with it.
    EXPECT_FALSE(page.contains("127.0.0.23")) << page.toStdString();

    // Anything but /metrics is not found.
    const HttpAnswer other = HttpFetch(monitor->metricsPort(), QStringLiteral("/"));
    ASSERT_TRUE(other.finished);
    EXPECT_EQ(other.status, 404);
}

TEST_F(HeadlessMonitorTest, StopWritesTheLogsOfAWindowsClose)
{
    startMonitor();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForEvent(QStringLiteral("connected"), QStringLiteral("127.0.0.5")));
    bool finished = false;
    // A flag catches finished, so the check right after stop shows the signal was emitted inside
    // the stop call itself.
    QObject::connect(monitor.get(), &HeadlessMonitor::finished, [&] { finished = true; });
    monitor->stop();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(headlessCore->server().isListening());

    const QString log = QString::fromLatin1(readFile(QStringLiteral("Log.txt")));
    EXPECT_TRUE(log.contains(QStringLiteral("127.0.0.5"))) << log.toStdString();
    // Log.txt must name the terminal and hold the deactivation line, and Log.csv must hold a row
    // with the address followed by a semicolon.
    EXPECT_TRUE(log.contains(QStringLiteral("Sistema Desativado"))) << log.toStdString();
    const QByteArray csv = readFile(QStringLiteral("Log.csv"));
    EXPECT_TRUE(csv.contains("127.0.0.5;")) << csv.toStdString();
    EXPECT_EQ(eventsNamed(QStringLiteral("stopped")).size(), 1);

    // A second stop (the signal after the destructor's) writes nothing more.
    const QByteArray before = readFile(QStringLiteral("Log.txt"));
    monitor->stop();
    EXPECT_EQ(readFile(QStringLiteral("Log.txt")), before);
}

TEST_F(HeadlessMonitorTest, APortInUseIsAFailureWithItsReason)
{
    // A listener on an ephemeral port holds that port, so the monitor's own listen on it must
    // fail.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    port = taken.serverPort();
    writeSettings("PortaTCP=" + QByteArray::number(port) + "\r\n");
    // The monitor is built here by hand instead of through startMonitor, whose assertion on start
    // would end the test before the failure could be checked.
    platform = Platform{&prompts, echoService, &desktop, &host, &clock, folders};
    headlessCore = std::make_unique<VarneloCore>(platform);
    ASSERT_TRUE(output.open(QIODevice::ReadWrite));
    out = std::make_unique<EventOutput>(
            [this](const QByteArray &line) { return output.write(line) == line.size(); }, clock);
    monitor = std::make_unique<HeadlessMonitor>(*headlessCore, *out, HeadlessMonitor::Options{});
    QString error;
    EXPECT_FALSE(monitor->start(&error));
    // The reason must name the taken port.
    EXPECT_TRUE(error.contains(QString::number(port))) << error.toStdString();
    // The reason the window would show in its box reached the prompts.
    EXPECT_FALSE(prompts.shown.isEmpty());
}
