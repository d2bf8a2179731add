#pragma once
// Making and refreshing a terminal's row of the status grid from the ARP MAC
// list and its slot, and keeping the selection marker on the selected terminal.

#include "server/status_grid_model.h"

#include <QString>

class ArpMacTable;
class TerminalSlots;

struct TerminalSelection
{
    QString SelectedTerminal; // address every test addresses; empty when none
    // Row of the connection list that the last accepted terminal already had
    // before it connected this time; -1 when none. Only then is the marker
    // redrawn on an already selected terminal's row.
    int dataLineIndex = -1;
};

// Finds or makes the row of ip (reusing an empty last row), fills it, and
// returns the terminal's MAC, or an empty text when the ARP list has no entry
// for it. The first terminal resolved while none is selected becomes the
// selected one.
QString ResolveTerminalRow(const QString &ip, StatusGridModel &grid, const ArpMacTable &arp,
                           const TerminalSlots &slotTable, TerminalSelection &selection);
