#include "platform/clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The clock's answer, checked against the system's own before and after it.
void expectNowBetween(const Clock &clock)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QDateTime now = clock.now();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(now.toMSecsSinceEpoch(), before);
    EXPECT_LE(now.toMSecsSinceEpoch(), after);
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    // The same wall-clock reading as the system gives for that instant.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(now.toMSecsSinceEpoch());
    EXPECT_EQ(now.date(), local.date());
    EXPECT_EQ(now.time(), local.time());
}

TEST(SystemClockTest, GivesTheLocalTimeToTheMillisecondOnEveryThread)
{
    const SystemClock clock;
    // Many calls in the same millisecond, and the milliseconds after it.
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    qint64 last = clock.now().toMSecsSinceEpoch();
    while (QDateTime::currentMSecsSinceEpoch() < start + 5) {
        expectNowBetween(clock);
        const qint64 now = clock.now().toMSecsSinceEpoch();
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_GT(last, start);

    std::thread worker([&clock] {
        for (int i = 0; i < 100; ++i)
            expectNowBetween(clock);
    });
    worker.join();
}

} // namespace
