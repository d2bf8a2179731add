// varnelo --headless as a service runs it: no display at all, events on
// standard output, /metrics over HTTP, and SIGTERM ending it with its logs.

#include "harness/free_port.h"
#include "harness/loopback_client.h"
#include "headless/http_fetch.h"
#include "platform/ini_profile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// The built varnelo binary, found under the build tree that VARNELO_BINARY_DIR names.
const QString kProgram = QStringLiteral(VARNELO_BINARY_DIR "/src/app/varnelo");

// Runs the real program as a child process on a temporary folder of its own, reads its standard
// output as JSON events and reads its files once it ends; TearDown kills a program that a failed
// test left running.
class HeadlessProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder ends in a slash so file names can be appended to it directly, and the same
        // string is passed to --dir.
        folder = dir.path() + QLatin1Char('/');
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    void writePort(quint16 port)
    {
        // Writes PortaTCP into the [Config] section of varnelo.ini in the test's folder through
        // IniProfile.
        IniProfile profile(folder + QStringLiteral("varnelo.ini"));
        ASSERT_TRUE(profile.writeString(QStringLiteral("Config"), QStringLiteral("PortaTCP"),
                                        QString::number(port)));
    }

    // Started with nothing a display would need: no DISPLAY, no
    // WAYLAND_DISPLAY, no Qt platform.
    void start(const QStringList &arguments)
    {
        // A new QProcessEnvironment starts empty, so only PATH reaches the child and the program
        // must run with no display or Qt platform setting.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
        program.setProcessEnvironment(environment);
        program.start(kProgram, QStringList{QStringLiteral("--headless"), QStringLiteral("--dir"),
                                            folder} +
                                    arguments);
        // This only proves the process began; the started event shows later that it is serving.
        ASSERT_TRUE(program.waitForStarted());
    }

    // Standard output so far, as JSON objects.
    QList<QJsonObject> events()
    {
        // Output builds up in out across calls, because readAllStandardOutput hands over only what
        // is new. Every call parses all of it again, and a partial or non-JSON line is skipped,
        // not treated as a failure.
        out += program.readAllStandardOutput();
        QList<QJsonObject> objects;
        for (const QByteArray &line : out.split('\n')) {
            const QJsonDocument document = QJsonDocument::fromJson(line);
            if (document.isObject())
                objects.append(document.object());
        }
        return objects;
    }

    // An empty address matches any event of that name. Each wait allows twenty seconds for the
    // child process.
    bool waitForEvent(const QString &name, const QString &address = {})
    {
        return waitUntil(
            [&] {
                for (const QJsonObject &object : events()) {
                    if (object.value(QStringLiteral("event")).toString() == name &&
                        (address.isEmpty() ||
                         object.value(QStringLiteral("address")).toString() == address))
                        return true;
                }
                return false;
            },
            20000);
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(folder + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString folder;
    QProcess program;
    QByteArray out;
};

TEST_F(HeadlessProgram, ServesTerminalsAndMetricsUntilTerminated)
{
    // Two free ports: one for terminals, written to varnelo.ini, and one for metrics, given on the
    // command line as host:port.
    const quint16 port = FreeTcpPort();
    const quint16 metricsPort = FreeTcpPort();
    ASSERT_NE(port, 0);
    ASSERT_NE(metricsPort, 0);
    writePort(port);
    start({QStringLiteral("--metrics"), QStringLiteral("127.0.0.1:%1").arg(metricsPort)});
    // Standard error is printed if the program never reports started.
    ASSERT_TRUE(waitForEvent(QStringLiteral("started"))) << program.readAllStandardError().data();

    LoopbackClient terminal(QStringLiteral("127.0.0.31"));
    ASSERT_TRUE(terminal.connectTo(port));
    // Waits for the start of the greeting, the clear sequences and the address with CR LF, before
    // waiting for the matching event.
    ASSERT_TRUE(terminal.waitForData("\x1b[H\x1b[J127.0.0.31\r\n", 10000));
    ASSERT_TRUE(waitForEvent(QStringLiteral("connected"), QStringLiteral("127.0.0.31")));
    terminal.send("7");
    ASSERT_TRUE(waitForEvent(QStringLiteral("data"), QStringLiteral("127.0.0.31")));
    // The byte 7 is 0x37, so some event's hex field must read 37.
    bool sawHex = false;
    for (const QJsonObject &object : events())
        sawHex = sawHex || object.value(QStringLiteral("hex")).toString() == QLatin1String("37");
    EXPECT_TRUE(sawHex) << out.data();

    const HttpAnswer metrics = HttpFetch(metricsPort, QStringLiteral("/metrics"));
    ASSERT_TRUE(metrics.finished);
    const QByteArray &page = metrics.body;
    EXPECT_TRUE(page.contains("varnelo_terminals_connected 1\n")) << page.data();
    EXPECT_TRUE(page.contains("varnelo_received_bytes_total 1\n")) << page.data();

    // SIGTERM must end the program normally with exit code 0, after it has written its stopped
    // event and its logs.
    ASSERT_EQ(::kill(program.processId(), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().data();
    EXPECT_TRUE(waitForEvent(QStringLiteral("stopped"))) << out.data();
    const QByteArray log = readFile(QStringLiteral("Log.txt"));
    EXPECT_TRUE(log.contains("Sistema Desativado: ")) << log.data();
    // In Log.txt the terminals follow a Terminais: line, and each line ends in CR LF.
    EXPECT_TRUE(log.contains("\r\nTerminais:\r\n127.0.0.31")) << log.data();
    EXPECT_TRUE(readFile(QStringLiteral("Log.csv")).contains("127.0.0.31;"));
}

TEST_F(HeadlessProgram, ServesASimulatedFleetWithTheWindowsGreeting)
{
    const quint16 port = FreeTcpPort();
    const quint16 metricsPort = FreeTcpPort();
    writePort(port);
    // Here --metrics is given as a bare port number, where the first test used host:port.
    start({QStringLiteral("--metrics"), QString::number(metricsPort)});
    ASSERT_TRUE(waitForEvent(QStringLiteral("started"))) << program.readAllStandardError().data();

    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    QProcess fleet;
    // The fleet tool connects from the three source addresses to the server and writes what each
    // terminal receives into a log under logs.
    fleet.start(QStringLiteral(VARNELO_BINARY_DIR "/tools/termsim/varnelo-termsim"),
                {QStringLiteral("--server"), QStringLiteral("127.0.0.1:%1").arg(port),
                 QStringLiteral("--source"), QStringLiteral("127.0.0.41,127.0.0.42,127.0.0.43"),
                 QStringLiteral("--log-dir"), logs.path()});
    ASSERT_TRUE(fleet.waitForStarted());
    const QStringList addresses = {QStringLiteral("127.0.0.41"), QStringLiteral("127.0.0.42"),
                                   QStringLiteral("127.0.0.43")};
    for (const QString &address : addresses)
        ASSERT_TRUE(waitForEvent(QStringLiteral("connected"), address)) << out.data();

    // Each terminal got the greeting the window sends: clear, its address, and
    // no MAC, which loopback's empty ARP table cannot give.
    for (int i = 0; i < addresses.size(); ++i) {
        // The log names count from 1: for i = 0 the file is terminal-1-127.0.0.41.log.
        const QString file = logs.path() + QStringLiteral("/terminal-%1-%2.log").arg(i + 1).arg(addresses.at(i));
        const QByteArray greeting = "\x1b[H\x1b[J" + addresses.at(i).toLatin1() + "\r\n";
        QByteArray received;
        // Reads the file until it holds at least the greeting's length, then requires the bytes to
        // equal the greeting exactly.
        ASSERT_TRUE(waitUntil([&] {
            QFile log(file);
            received = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
            return received.size() >= greeting.size();
        }, 10000)) << file.toStdString();
        EXPECT_EQ(received, greeting) << file.toStdString();
    }

    const HttpAnswer metrics = HttpFetch(metricsPort, QStringLiteral("/metrics"));
    ASSERT_TRUE(metrics.finished);
    const QByteArray &page = metrics.body;
    EXPECT_TRUE(page.contains("varnelo_terminals_connected 3\n")) << page.data();
    EXPECT_TRUE(page.contains("varnelo_connections_total 3\n")) << page.data();
    // With no ARP entry for these addresses, every terminal's mac label reads MAC.DESC.
    for (const QString &address : addresses)
        EXPECT_TRUE(page.contains("varnelo_terminal_echo_failures{address=\"" +
                                  address.toLatin1() + "\",mac=\"MAC.DESC\"}"))
            << page.data();

    // Killing the fleet drops all three connections, and the program must report each of them as
    // disconnected before it gets SIGTERM.
    fleet.kill();
    fleet.waitForFinished();
    for (const QString &address : addresses)
        EXPECT_TRUE(waitForEvent(QStringLiteral("disconnected"), address)) << out.data();
    ASSERT_EQ(::kill(program.processId(), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray log = readFile(QStringLiteral("Log.txt"));
    // Every terminal's address must appear in Log.txt after shutdown.
    for (const QString &address : addresses)
        EXPECT_TRUE(log.contains(address.toLatin1())) << log.data();
}

TEST_F(HeadlessProgram, AStandardOutputNobodyReadsNeverStallsIt)
{
    // Standard output is a pipe whose reader never reads.
    const QString fifo = folder + QStringLiteral("events");
    // Standard output is a FIFO. Opening its read end without blocking lets the child's open for
    // writing succeed, yet nothing is ever read from it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const quint16 port = FreeTcpPort();
    writePort(port);
    // The child writes straight into the FIFO, so the pipe fills once the kernel's buffer is full,
    // and events() has nothing to read.
    program.setStandardOutputFile(fifo);
    start({});

    // A terminal floods it with far more events than the pipe and the queue hold.
    LoopbackClient flood(QStringLiteral("127.0.0.51"));
    // No started event can be read from the FIFO, so the test retries half-second connects until
    // the program listens.
    ASSERT_TRUE(waitUntil([&] { return flood.connectTo(port, 500); }, 20000));
    // 160 chunks of 64 KiB of escape bytes, 10 MiB in all.
    const QByteArray chunk(64 * 1024, '\x1b');
    for (int i = 0; i < 160; ++i)
        flood.send(chunk);
    // Another terminal is still greeted while the flood's events are refused.
    LoopbackClient late(QStringLiteral("127.0.0.52"));
    ASSERT_TRUE(late.connectTo(port));
    // The late terminal's greeting shows the event loop goes on running while writes to standard
    // output are blocked.
    EXPECT_TRUE(late.waitForData("127.0.0.52\r\n", 20000));

    ASSERT_EQ(::kill(program.processId(), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().data();
    // It still ends normally on SIGTERM and writes its log.
    EXPECT_TRUE(readFile(QStringLiteral("Log.txt")).contains("Sistema Desativado: "));
    ::close(reader);
}

TEST_F(HeadlessProgram, APortItCannotListenOnEndsItWithTheReason)
{
    // A listener on all interfaces holds the port written to the settings, so the program's own
    // listen fails.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    writePort(taken.serverPort());
    start({});
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
    // Exit code 1, with the port number on standard error, marks the failed start.
    EXPECT_EQ(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    EXPECT_TRUE(error.contains(QByteArray::number(taken.serverPort()))) << error.data();
    // The window's message about the port, as a notice line.
    bool notice = false;
    // The notice carries the window's warning text, which starts with Aviso: followed by a space.
    for (const QJsonObject &object : events())
        notice = notice || (object.value(QStringLiteral("event")).toString() == "notice" &&
                            object.value(QStringLiteral("message")).toString().startsWith("Aviso: "));
    EXPECT_TRUE(notice) << out.data();
}

TEST_F(HeadlessProgram, ASecondMonitorOnTheSameFolderStopsAtOnce)
{
    // This port only needs to be free; the clash under test is the shared folder.
    writePort(FreeTcpPort());
    start({});
    ASSERT_TRUE(waitForEvent(QStringLiteral("started"))) << program.readAllStandardError().data();

    QProcess second;
    QProcessEnvironment environment;
    // Only PATH again, so the second instance also starts without any display settings.
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    second.setProcessEnvironment(environment);
    second.start(kProgram, {QStringLiteral("--headless"), QStringLiteral("--dir"), folder});
    ASSERT_TRUE(second.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 1);
    // The second instance exits at once with code 1 and says on standard error that another
    // Varnelo is using the folder.
    EXPECT_TRUE(second.readAllStandardError().contains("another Varnelo uses"));
    // The first goes on serving.
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(HeadlessProgram, MetricsOnAPortInUseEndItWithTheReason)
{
    const quint16 port = FreeTcpPort();
    writePort(port);
    QTcpServer taken;
    // Only the metrics port is taken, on localhost, while the terminal port stays free, so only
    // the metrics listen can fail.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    start({QStringLiteral("--metrics"), QString::number(taken.serverPort())});
    ASSERT_TRUE(waitUntil([&] { return program.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(program.exitCode(), 1);
    const QByteArray error = program.readAllStandardError();
    EXPECT_TRUE(error.contains("cannot serve metrics on 127.0.0.1:" +
                               QByteArray::number(taken.serverPort())))
        << error.data();
}

} // namespace
