/*
 * Tests how ResolveTerminalRow places a terminal's address in the status grid. It finds the row
 * for the address or appends one, then fills the MAC from the ARP table read last, the connection
 * count from the address's slot, and a Ping text. It returns the MAC, or an empty string when the
 * address is not listed. The first row added becomes the selected terminal and carries the marker.
 * The fixture sets the host object's ARP table, or makes its listing fail, before resolving.
 */
#include "harness/fake_host_info.h"
#include "network/arp_mac_table.h"
#include "server/status_grid_model.h"
#include "server/terminal_rows.h"
#include "server/terminal_slot.h"

#include <gtest/gtest.h>

namespace {

using Col = StatusGridModel::Column;

// A grid, its slots and an ARP list read from a given table.
class TerminalRowsTest : public ::testing::Test
{
protected:
    // The listing is required to be read, so the resolves that follow see this table.
    void listArp(const QList<ArpEntry> &table)
    {
        host.arp = table;
        ASSERT_TRUE(arp.ReadArpTable());
    }
    QString resolve(const QString &ip)
    {
        return ResolveTerminalRow(ip, grid, arp, slotTable, selection);
    }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < StatusGridModel::kColumns; ++c)
            cells.append(grid.cell(r, c));
        return cells;
    }

    FakeHostInfo host;
    ArpMacTable arp{host, VendorPrefixes()};
    StatusGridModel grid;
    TerminalSlots slotTable;
    TerminalSelection selection;
};

// MACs here are lower case with dashes. The grid shows them upper case without separators, so
// 02-a0-c1-d2-e1-23 becomes 02A0C1D2E123.
const QList<ArpEntry> kListing =
    ArpEntries({{"10.0.0.5", "02-a0-c1-d2-e1-23"}, {"10.0.0.6", "06-c8-f0-00-00-00"}});

// A connect count of 3 is shown zero-padded as 003, and a fresh row's Ping text is TM:200.
TEST_F(TerminalRowsTest, FirstTerminalFillsTheEmptyRowAndBecomesSelected)
{
    listArp(kListing);
    slotTable[QStringLiteral("10.0.0.5")].ConnectCount = 3;
    EXPECT_EQ(resolve(QStringLiteral("10.0.0.5")), QStringLiteral("02A0C1D2E123"));
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(row(0), QStringList({"  .", "10.0.0.5", "02A0C1D2E123", "TM:200", "003"}));
    EXPECT_EQ(selection.SelectedTerminal, QStringLiteral("10.0.0.5"));
}

// The address .7 is not in the listing. The call returns empty, its MAC cell reads MAC.DESC, and
// its slot's 600 ms time-out shows as TM:600. Selection stays on the first terminal.
TEST_F(TerminalRowsTest, NextTerminalsGetRowsOfTheirOwnWithoutTheMarker)
{
    listArp(kListing);
    resolve(QStringLiteral("10.0.0.5"));
    slotTable[QStringLiteral("10.0.0.7")].PingTimeout = 600;
    EXPECT_EQ(resolve(QStringLiteral("10.0.0.7")), QString());
    EXPECT_EQ(resolve(QStringLiteral("10.0.0.6")), QStringLiteral("06C8F0000000"));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(row(1), QStringList({"", "10.0.0.7", "MAC.DESC", "TM:600", "000"}));
    EXPECT_EQ(row(2), QStringList({"", "10.0.0.6", "06C8F0000000", "TM:200", "000"}));
    EXPECT_EQ(selection.SelectedTerminal, QStringLiteral("10.0.0.5"));
}

// Resolving again updates count and MAC but keeps the Ping text built from the row. Here that is
// TM[400]:00:015, from a 400 ms time-out and a 15 ms echo.
TEST_F(TerminalRowsTest, ExistingRowGetsTheNewCountAndMacButKeepsItsPingText)
{
    listArp(kListing);
    resolve(QStringLiteral("10.0.0.5"));
    resolve(QStringLiteral("10.0.0.9"));
    grid.editRow(0, [](TerminalRow &r) {
        r.timeoutMs = 400;
        r.echoElapsedMs = 15;
    });
    slotTable[QStringLiteral("10.0.0.5")].ConnectCount = 2;
    slotTable[QStringLiteral("10.0.0.9")].ConnectCount = 1;
    resolve(QStringLiteral("10.0.0.5"));
    resolve(QStringLiteral("10.0.0.9"));
    EXPECT_EQ(row(0), QStringList({"  .", "10.0.0.5", "02A0C1D2E123", "TM[400]:00:015", "002"}));
    // Without a MAC the count still follows the slot.
    EXPECT_EQ(row(1), QStringList({"", "10.0.0.9", "MAC.DESC", "TM:200", "001"}));
}

// Clearing the host's table makes the listing fail, and the MAC cell then reads FALHA.ARP rather
// than MAC.DESC.
TEST_F(TerminalRowsTest, FailedFirstListingShowsFalhaArp)
{
    host.arp.reset();
    EXPECT_FALSE(arp.ReadArpTable());
    resolve(QStringLiteral("10.0.0.5"));
    EXPECT_EQ(grid.cell(0, Col::Mac), QStringLiteral("FALHA.ARP"));
    EXPECT_EQ(grid.rowAt(0).macState, TerminalRow::MacState::ListingFailed);
}

// With the selection cleared, resolving .6 redraws the marker only when a data line index is set.
// The marker then goes on the selected row 0, not on .6's row.
TEST_F(TerminalRowsTest, MarkerIsRedrawnOnTheSelectedRowOnlyWhenADataLineWasNoted)
{
    listArp(kListing);
    resolve(QStringLiteral("10.0.0.5"));
    resolve(QStringLiteral("10.0.0.6"));
    grid.clearSelection();

    selection.dataLineIndex = -1;
    resolve(QStringLiteral("10.0.0.6"));
    EXPECT_EQ(grid.column(Col::Marker), QStringList({"", ""}));

    selection.dataLineIndex = 3;
    resolve(QStringLiteral("10.0.0.6"));
    EXPECT_EQ(grid.column(Col::Marker), QStringList({"  .", ""}));
}

} // namespace
