/*
 * Fills one terminal's row of the status grid from the ARP list and the terminal's slot, then
 * keeps the selection marker in step with TerminalSelection.
 */
#include "server/terminal_rows.h"

#include "network/arp_mac_table.h"
#include "server/terminal_slot.h"

QString ResolveTerminalRow(const QString &ip, StatusGridModel &grid, const ArpMacTable &arp,
                           const TerminalSlots &slotTable, TerminalSelection &selection)
{
    QString mac;
    // An empty address touches nothing and yields an empty MAC.
    if (ip.isEmpty())
        return mac;
    const int entry = arp.FindArpEntry(ip);
    const TerminalSlot &slot = slotTable[ip];
    int row = grid.FindGridRow(ip);
    if (entry >= 0)
        mac = arp.macAt(entry);

    if (row < 0) {
        // The grid always keeps at least one row; its last row is reused when empty, else one is
        // added. With only the placeholder row, row 0 is used; with rows for two terminals, row 2
        // is added.
        if (!grid.rowAt(grid.rowCount() - 1).address.isEmpty())
            grid.setRowCount(grid.rowCount() + 1);
        row = grid.rowCount() - 1;
        // Without an ARP entry, failedFirst() chooses FALHA.ARP over MAC.DESC. The echo duration
        // stays blank until the next poll.
        const bool listingFailed = arp.failedFirst();
        grid.editRow(row, [&](TerminalRow &r) {
            r.address = ip;
            r.connectCount = slot.ConnectCount;
            if (entry >= 0) {
                r.mac = mac;
                r.macState = TerminalRow::MacState::Known;
            } else {
                r.mac.clear();
                r.macState = listingFailed ? TerminalRow::MacState::ListingFailed
                                           : TerminalRow::MacState::Unknown;
            }
            r.timeoutMs = slot.PingTimeout;
            r.echoElapsedMs.reset();
        });
    } else {
        // The count is refreshed even without a MAC, so a terminal that is not
        // in the ARP list still shows how often it has connected.
        grid.editRow(row, [&](TerminalRow &r) {
            r.connectCount = slot.ConnectCount;
            // A missing entry leaves whatever MAC state the row already has.
            if (entry >= 0) {
                r.mac = mac;
                r.macState = TerminalRow::MacState::Known;
            }
        });
    }

    if (!selection.SelectedTerminal.isEmpty()) {
        // editRow ignores -1, so a selected terminal that has no row gets no marker.
        if (selection.dataLineIndex >= 0) {
            const int selectedRow = grid.FindGridRow(selection.SelectedTerminal);
            grid.editRow(selectedRow, [](TerminalRow &r) { r.selected = true; });
        }
    } else if (!grid.rowAt(0).address.isEmpty()) {
        // The address resolved here becomes the selected one, while the marker goes on row 0.
        selection.SelectedTerminal = ip;
        grid.editRow(0, [](TerminalRow &r) { r.selected = true; });
    }
    return mac;
}
