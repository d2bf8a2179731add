#include "server/terminal_rows.h"

#include "network/arp_mac_table.h"
#include "server/status_grid_model.h"
#include "server/terminal_slot.h"

QString FormatConnectCount(int count)
{
    return QString::asprintf("%3.3d", count);
}

QString FormatPingTimeout(int timeoutMs)
{
    return QStringLiteral("TM:%1").arg(timeoutMs);
}

QString ResolveTerminalRow(const QString &ip, StatusGridModel &grid, const ArpMacTable &arp,
                           const TerminalSlots &slotTable, TerminalSelection &selection)
{
    using Col = StatusGridModel::Column;
    QString mac;
    if (ip.isEmpty())
        return mac;
    const int entry = arp.FindArpEntry(ip);
    const TerminalSlot &slot = slotTable[ip];
    int row = grid.FindGridRow(ip);

    if (row < 0) {
        if (!grid.cell(grid.rowCount() - 1, Col::Ip).isEmpty())
            grid.setRowCount(grid.rowCount() + 1);
        row = grid.rowCount() - 1;
        grid.setCell(row, Col::Ip, ip);
        grid.setCell(row, Col::Count, FormatConnectCount(slot.ConnectCount));
        if (entry >= 0) {
            mac = arp.macAt(entry);
            grid.setCell(row, Col::Mac, mac);
        } else {
            grid.setCell(row, Col::Mac, arp.failedFirst() ? kMacListingFailed : kMacUnknown);
        }
        grid.setCell(row, Col::Ping, FormatPingTimeout(slot.PingTimeout));
    } else {
        // The count is refreshed even without a MAC, so a terminal that is not
        // in the ARP list still shows how often it has connected.
        grid.setCell(row, Col::Count, FormatConnectCount(slot.ConnectCount));
        if (entry >= 0) {
            mac = arp.macAt(entry);
            grid.setCell(row, Col::Mac, mac);
        }
    }

    if (!selection.SelectedTerminal.isEmpty()) {
        if (selection.dataLineIndex >= 0) {
            const int selectedRow = grid.FindGridRow(selection.SelectedTerminal);
            if (selectedRow >= 0)
                grid.setCell(selectedRow, Col::Marker, StatusGridModel::kMarkerText);
        }
    } else if (!grid.cell(0, Col::Ip).isEmpty()) {
        selection.SelectedTerminal = ip;
        grid.setCell(0, Col::Marker, StatusGridModel::kMarkerText);
    }
    return mac;
}
