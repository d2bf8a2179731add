#pragma once
// The rules of the reachability poll for one terminal's slot: the echo time-out
// widens after each miss, the terminal is dropped at the miss after it reached
// the retry limit, and a quick echo brings the slot back to its base time-out.

#include "server/terminal_slot.h"

#include <QString>

namespace PingLadder {

inline constexpr int kDataSize = 56;
inline constexpr int kTtl = 64;
inline constexpr int kFastReplyMs = 100;
inline constexpr int kDroppedTimeoutMs = 400;
// FailCount once the retry limit is reached: the next miss drops the terminal.
inline constexpr quint8 kLimitReached = 10;
inline constexpr quint8 kLastLadderStep = 5;

// The time-out after a miss, chosen by the failures before it (0 to 5).
[[nodiscard]] int timeoutAfterMiss(int failuresBefore);

// Applies a missed echo to the slot. True when the terminal is to be dropped;
// the slot is then back to 400 ms and no failures.
[[nodiscard]] bool applyMiss(TerminalSlot &slot, int retryLimit);

// An echo that took less than 100 ms, answered or not, resets the slot.
void applyElapsed(TerminalSlot &slot, int elapsedMs);

// "TM[600]:00:400": the slot's time-out and the echo's duration as ss:zzz.
[[nodiscard]] QString cellText(int timeoutMs, int elapsedMs);

} // namespace PingLadder
