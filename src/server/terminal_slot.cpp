/*
 * Clears one counter field across the slot table for the reset commands; both loops skip slots 0
 * and 255.
 */
#include "server/terminal_slot.h"

namespace {
constexpr int kFirstResetSlot = 1;
constexpr int kLastResetSlot = 254;
} // namespace

void TerminalSlots::resetConnectCounts()
{
    for (int i = kFirstResetSlot; i <= kLastResetSlot; ++i)
        m_slots[i].ConnectCount = 0;
}

void TerminalSlots::resetTimeouts()
{
    for (int i = kFirstResetSlot; i <= kLastResetSlot; ++i) {
        m_slots[i].FailCount = 0;
        m_slots[i].PingTimeout = TerminalSlot::kBaseTimeoutMs;
    }
}
