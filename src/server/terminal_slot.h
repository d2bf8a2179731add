#pragma once
// Per-terminal state of the server, kept in a table indexed by the last number
// of the terminal's address, so that terminals whose addresses end alike share
// a slot.

#include "network/last_octet.h"

#include <QDateTime>
#include <QString>
#include <array>

struct TerminalSlot
{
    static constexpr int kBaseTimeoutMs = 200;

    int PingTimeout = kBaseTimeoutMs; // ms, time-out of the next echo request
    quint8 FailCount = 0;             // consecutive failed echoes
    QDateTime PingStart;              // when the last echo request started
    int ConnectCount = 0;             // connections accepted since the last reset
};

class TerminalSlots
{
public:
    static constexpr int kSize = 256;

    TerminalSlot &operator[](const QString &address) { return m_slots[LastOctet(address)]; }
    const TerminalSlot &operator[](const QString &address) const
    {
        return m_slots[LastOctet(address)];
    }
    TerminalSlot &at(int octet) { return m_slots.at(static_cast<size_t>(octet)); }

    // "Reset" commands touch slots 1 to 254 only.
    void resetConnectCounts();
    void resetTimeouts();

private:
    std::array<TerminalSlot, kSize> m_slots{};
};
