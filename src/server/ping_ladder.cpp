/*
 * Widens a terminal's echo time-out along a fixed ladder with each miss, drops the terminal on the
 * miss after its failures pass the ladder, resets the slot on a quick echo, and formats the grid
 * cell for the time-out and echo time.
 */
#include "server/ping_ladder.h"

#include "platform/delphi_format.h"

#include <array>

namespace PingLadder {

namespace {
constexpr std::array<int, 6> kLadder = {400, 600, 800, 1000, 1500, 2000};
} // namespace

int timeoutAfterMiss(int failuresBefore)
{
    if (failuresBefore < 0)
        return kLadder.front();
    if (failuresBefore >= int(kLadder.size()))
        return kLadder.back();
    return kLadder.at(size_t(failuresBefore));
}

bool applyMiss(TerminalSlot &slot, int retryLimit)
{
    // With retry limit 4, misses from FailCount 0 to 3 give 400, 600, 800 and 1000 ms, the fourth
    // sets FailCount to kLimitReached (10), and the next miss drops the terminal.
    if (slot.FailCount > kLastLadderStep) {
        slot.PingTimeout = kDroppedTimeoutMs;
        slot.FailCount = 0;
        return true;
    }
    slot.PingTimeout = timeoutAfterMiss(slot.FailCount);
    slot.FailCount += 1;
    if (slot.FailCount >= retryLimit)
        slot.FailCount = kLimitReached;
    return false;
}

void applyElapsed(TerminalSlot &slot, int elapsedMs)
{
    if (elapsedMs < kFastReplyMs) {
        slot.PingTimeout = TerminalSlot::kBaseTimeoutMs;
        slot.FailCount = 0;
    }
}

QString cellText(int timeoutMs, int elapsedMs)
{
    // The pattern's quoted head is copied as it stands; the time-out then takes
    // the place of %d.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // The elapsed time is added to a zero time so ss:zzz shows it: 400 ms with time-out 600 gives
    // "TM[600]:00:400", and a minute or more wraps in ss.
    const QString text =
        FormatDateTime(QStringLiteral("\"TM[%d]:\"ss:zzz"), base.addMSecs(qMax(0, elapsedMs)));
    return QString(text).replace(QStringLiteral("%d"), QString::number(timeoutMs));
}

} // namespace PingLadder
