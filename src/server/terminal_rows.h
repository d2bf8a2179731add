#pragma once
// Making and refreshing a terminal's row of the status grid from the ARP MAC
// list and its slot, and keeping the selection marker on the selected terminal.

#include <QString>

class ArpMacTable;
class StatusGridModel;
class TerminalSlots;

// Texts shown in the MAC column when no MAC is known.
inline const QString kMacUnknown = QStringLiteral("MAC.DESC");
inline const QString kMacListingFailed = QStringLiteral("FALHA.ARP");

struct TerminalSelection
{
    QString SelectedTerminal; // address every test addresses; empty when none
    // Memo line noted for the last accepted connection; -1 when none. Only
    // then is the marker redrawn on an already selected terminal's row.
    int dataLineIndex = -1;
};

// Finds or makes the row of ip (reusing an empty last row), fills it, and
// returns the terminal's MAC, or an empty text when the ARP list has no entry
// for it. The first terminal resolved while none is selected becomes the
// selected one.
QString ResolveTerminalRow(const QString &ip, StatusGridModel &grid, const ArpMacTable &arp,
                           const TerminalSlots &slotTable, TerminalSelection &selection);

// "%3.3d" of a connection count, "TM:%d" of a time-out.
[[nodiscard]] QString FormatConnectCount(int count);
[[nodiscard]] QString FormatPingTimeout(int timeoutMs);
