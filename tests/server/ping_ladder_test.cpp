/*
 * Drives the ping back-off on a TerminalSlot. Each miss passed to applyMiss widens the slot's
 * time-out one step until the retry limit is reached; the miss after that drops the terminal and
 * resets the slot. Limits above six act as six, and limits below one act like one. A reply under
 * 100 ms passed to applyElapsed resets the slot. cellText builds the ping text shown in the grid.
 */
#include "server/ping_ladder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

struct LimitCase
{
    const char *name;
    int retryLimit;
    std::vector<int> timeouts; // PingTimeout after each miss that keeps the terminal
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

class MissLadder : public ::testing::TestWithParam<LimitCase>
{
};

// Misses one after the other: the time-out widens at each, and the miss after
// the last one listed drops the terminal and puts the slot back to 400 ms.
TEST_P(MissLadder, WidensThenDrops)
{
    const LimitCase &c = GetParam();
    TerminalSlot slot;
    std::vector<int> seen;
    // Ten misses are more than the longest ladder, so every case reaches its drop.
    for (int miss = 1; miss <= 10; ++miss) {
        // applyMiss returns true only on the miss that drops the terminal, and that miss leaves
        // the slot at 400 ms with no failures.
        if (PingLadder::applyMiss(slot, c.retryLimit)) {
            EXPECT_EQ(slot.PingTimeout, 400);
            EXPECT_EQ(slot.FailCount, 0);
            break;
        }
        seen.push_back(slot.PingTimeout);
    }
    EXPECT_EQ(seen, c.timeouts);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, MissLadder,
    ::testing::Values(LimitCase{"defaultFour", 4, {400, 600, 800, 1000}},
                      LimitCase{"six", 6, {400, 600, 800, 1000, 1500, 2000}},
                      LimitCase{"aboveSixActsAsSix", 9, {400, 600, 800, 1000, 1500, 2000}},
                      LimitCase{"one", 1, {400}}, LimitCase{"zero", 0, {400}},
                      LimitCase{"negative", -3, {400}}),
    [](const auto &info) { return std::string(info.param.name); });

// With limit 4 the first three misses count 1 to 3; the fourth only marks the slot with
// kLimitReached and does not drop it.
TEST(MissLadder, ReachingTheLimitMarksTheSlot)
{
    TerminalSlot slot;
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(PingLadder::applyMiss(slot, 4));
    EXPECT_EQ(slot.FailCount, 3);
    ASSERT_FALSE(PingLadder::applyMiss(slot, 4));
    EXPECT_EQ(slot.FailCount, PingLadder::kLimitReached);
}

TEST(FastReply, UnderOneHundredMillisecondsResetsTheSlot)
{
    TerminalSlot slot;
    slot.PingTimeout = 800;
    slot.FailCount = 2;
    // 100 ms is not fast enough: the slot keeps its time-out and failures.
    PingLadder::applyElapsed(slot, 100);
    EXPECT_EQ(slot.PingTimeout, 800);
    EXPECT_EQ(slot.FailCount, 2);
    // 99 ms resets the slot to 200 ms and zero failures.
    PingLadder::applyElapsed(slot, 99);
    EXPECT_EQ(slot.PingTimeout, 200);
    EXPECT_EQ(slot.FailCount, 0);
}

TEST(PingCell, TimeoutAndEchoDuration)
{
    // The time-out goes in brackets, then the echo time as two-digit seconds and three-digit
    // milliseconds: 2001 ms gives "02:001".
    EXPECT_EQ(PingLadder::cellText(200, 15), "TM[200]:00:015");
    EXPECT_EQ(PingLadder::cellText(600, 400), "TM[600]:00:400");
    EXPECT_EQ(PingLadder::cellText(2000, 2001), "TM[2000]:02:001");
    EXPECT_EQ(PingLadder::cellText(200, 0), "TM[200]:00:000");
}

} // namespace
