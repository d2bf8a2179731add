// Standard output that nobody reads: the writer refuses what does not fit
// instead of blocking, and the event stream says how many lines were lost.

#include "harness/loopback_client.h"
#include "headless/headless_monitor.h"
#include "headless/line_writer.h"
#include "platform/clock.h"

#include <QElapsedTimer>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct Pipe
{
    Pipe() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
    ~Pipe()
    {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // Everything written so far, without waiting for more.
    QByteArray drain() const
    {
        QByteArray all;
        const int flags = ::fcntl(fds[0], F_GETFL);
        ::fcntl(fds[0], F_SETFL, flags | O_NONBLOCK);
        char buffer[65536];
        for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            all.append(buffer, got);
        ::fcntl(fds[0], F_SETFL, flags);
        return all;
    }
    int fds[2] = {-1, -1};
};

TEST(LineWriter, AReaderThatNeverReadsMakesItRefuseNotBlock)
{
    // The thread left blocked fails once the pipe goes; no signal for it.
    std::signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    const QByteArray line(1000, 'x');
    QElapsedTimer timer;
    timer.start();
    {
        LineWriter writer(pipe.fds[1], 50);
        int taken = 0;
        while (writer.tryWrite(line + '\n'))
            ++taken;
        // The pipe's own buffer plus the queue's bound, and not a line more.
        EXPECT_LE(qsizetype(taken) * (line.size() + 1), LineWriter::kMaxPending + 1024 * 1024);
        EXPECT_GE(qsizetype(taken) * (line.size() + 1), LineWriter::kMaxPending - line.size() - 1);
        EXPECT_FALSE(writer.tryWrite(line + '\n'));
    }
    // Ending left the blocked thread behind instead of waiting for a reader.
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(LineWriter, LinesGoOutInOrderAndTheQueueEmpties)
{
    Pipe pipe;
    QByteArray expected;
    {
        LineWriter writer(pipe.fds[1]);
        for (int i = 0; i < 100; ++i) {
            const QByteArray line = QByteArray::number(i) + '\n';
            ASSERT_TRUE(writer.tryWrite(line));
            expected += line;
        }
    } // the destructor lets them all out
    EXPECT_EQ(pipe.drain(), expected);
}

TEST(LineWriter, AClosedReaderEndsItWithoutASignal)
{
    Pipe pipe;
    ::close(pipe.fds[0]);
    pipe.fds[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC); // for the destructor
    std::signal(SIGPIPE, SIG_IGN);
    LineWriter writer(pipe.fds[1]);
    ASSERT_TRUE(writer.tryWrite("first\n"));
    ASSERT_TRUE(waitUntil([&] { return !writer.tryWrite("next\n"); }));
}

TEST(EventOutput, SaysHowManyLinesWereLostOnceLinesAreTakenAgain)
{
    FakeClock clock;
    bool accepting = false;
    QList<QByteArray> written;
    EventOutput out(
        [&](const QByteArray &line) {
            if (accepting)
                written.append(line);
            return accepting;
        },
        clock);
    out.write("a\n");
    out.write("b\n");
    out.monitor(QStringLiteral("notice"), QStringLiteral("c"));
    EXPECT_EQ(out.lostLines(), 3u);
    accepting = true;
    out.write("d\n");
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written.at(0).contains("\"event\":\"lost\"")) << written.at(0).data();
    EXPECT_TRUE(written.at(0).contains("3 lines not written")) << written.at(0).data();
    EXPECT_EQ(written.at(1), QByteArray("d\n"));
    out.write("e\n");
    EXPECT_EQ(written.size(), 3); // said once
}

} // namespace
