#pragma once
// The terminal server's grid as tests read it, and the ARP table the PC
// would hold after talking to the loopback terminals the tests connect from.
// Header only, free of widgets.

#include "harness/fake_host_info.h"
#include "harness/loopback_client.h"
#include "server/status_grid_model.h"
#include "server/terminal_server.h"

#include <QStringList>

// The ARP table the PC would hold after talking to the loopback terminals:
// 127.0.0.5 and 127.0.1.5 are the maker's (the second a prefix's blank MAC
// shape), 127.0.0.7 is not.
inline const QList<ArpEntry> kLoopbackArpTable = ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"},
                                                             {"127.0.1.5", "06-c8-f0-00-00-00"},
                                                             {"127.0.0.7", "00-1a-2b-3c-4d-5e"}});

// Waits until the grid holds rows rows, the last one with its address.
inline bool waitForGridRows(TerminalServer &server, int rows)
{
    return waitUntil([&] {
        const StatusGridModel &grid = server.grid();
        return grid.rowCount() == rows &&
               !grid.cell(rows - 1, StatusGridModel::Column::Ip).isEmpty();
    });
}

// The cells of one grid row, left to right.
inline QStringList gridRow(TerminalServer &server, int row)
{
    QStringList cells;
    for (int c = 0; c < StatusGridModel::kColumns; ++c)
        cells.append(server.grid().cell(row, c));
    return cells;
}
