#include "server/terminal_slot.h"

namespace {
constexpr int kFirstResetSlot = 1;
constexpr int kLastResetSlot = 254;
} // namespace

int LastOctet(const QString &address)
{
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    const QStringView digits = QStringView(address).mid(dot + 1);
    if (digits.isEmpty() || digits.size() > 3)
        return 0;
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value < TerminalSlots::kSize ? value : 0;
}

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
