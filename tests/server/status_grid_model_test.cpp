// The connected-terminal grid: typed rows, the texts and colours made of them,
// and the notices views get.

#include "network/classify_mac.h"
#include "server/status_grid_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Col = StatusGridModel::Column;
using Mac = TerminalRow::MacState;

// One row and the five texts the grid must show for it, column by column.
struct RowCase
{
    const char *name;
    TerminalRow row;
    QStringList shown; // marker, IP, MAC, ping, count
};

void PrintTo(const RowCase &c, std::ostream *os)
{
    *os << c.name;
}

// Builds a row where {} leaves an optional field empty, which changes the text shown in its
// column.
TerminalRow makeRow(QString address, QString mac, Mac state, std::optional<int> timeout,
                    std::optional<int> elapsed, std::optional<int> count, bool selected)
{
    TerminalRow row;
    row.address = std::move(address);
    row.mac = std::move(mac);
    row.macState = state;
    row.timeoutMs = timeout;
    row.echoElapsedMs = elapsed;
    row.connectCount = count;
    row.selected = selected;
    return row;
}

class RowTexts : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(RowTexts, DisplayRoleShowsTheRowsFields)
{
    const RowCase &c = GetParam();
    StatusGridModel grid;
    // Row 0 exists on a fresh model, because the model always keeps at least one row.
    grid.editRow(0, [&](TerminalRow &r) { r = c.row; });
    QStringList shown;
    for (int column = 0; column < StatusGridModel::kColumns; ++column)
        shown.append(grid.data(grid.index(0, column), Qt::DisplayRole).toString());
    EXPECT_EQ(shown, c.shown);
    // column() collects that column's text from every row; there is only one row here.
    EXPECT_EQ(grid.column(Col::Ip), QStringList{c.shown.at(Col::Ip)});
}

// A selected row's marker is "  .". The count is padded to three digits, and longer counts are
// shown in full. The ping shows "TM:" with the time-out alone, or "TM[t]:ss:mmm" once an echo time
// is known; an echo time without a time-out shows nothing. Unknown shows "MAC.DESC" and
// ListingFailed shows "FALHA.ARP".
INSTANTIATE_TEST_SUITE_P(
    Rows, RowTexts,
    ::testing::Values(
        RowCase{"empty", TerminalRow{}, {"", "", "", "", ""}},
        RowCase{"justConnected",
                makeRow("127.0.0.5", "02A0C1D2E123", Mac::Known, 200, {}, 1, true),
                {"  .", "127.0.0.5", "02A0C1D2E123", "TM:200", "001"}},
        RowCase{"unknownMacWidenedTimeout",
                makeRow("127.0.0.6", "", Mac::Unknown, 600, {}, 12, false),
                {"", "127.0.0.6", "MAC.DESC", "TM:600", "012"}},
        RowCase{"listingFailed", makeRow("127.0.0.7", "", Mac::ListingFailed, 200, {}, 0, false),
                {"", "127.0.0.7", "FALHA.ARP", "TM:200", "000"}},
        RowCase{"echoAnswered",
                makeRow("127.0.0.8", "06C8F0000000", Mac::Known, 400, 15, 2, false),
                {"", "127.0.0.8", "06C8F0000000", "TM[400]:00:015", "002"}},
        RowCase{"slowEchoOverASecond",
                makeRow("127.0.0.9", "06C8F0000000", Mac::Known, 1000, 1234, 999, false),
                {"", "127.0.0.9", "06C8F0000000", "TM[1000]:01:234", "999"}},
        RowCase{"countPastThreeDigits",
                makeRow("127.0.0.10", "", Mac::None, {}, {}, 1234, false),
                {"", "127.0.0.10", "", "", "1234"}},
        RowCase{"elapsedWithoutTimeoutShowsNothing",
                makeRow("127.0.0.11", "", Mac::None, {}, 30, {}, false),
                {"", "127.0.0.11", "", "", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

// One MAC cell case: the text and state that go in, and the class, colours and boldness that must
// come out.
struct MacRoleCase
{
    const char *name;
    const char *mac;
    Mac state;
    int macClass;
    QColor background;
    QColor text;
    bool bold;
};

void PrintTo(const MacRoleCase &c, std::ostream *os)
{
    *os << c.name;
}

class MacRoles : public ::testing::TestWithParam<MacRoleCase>
{
};

TEST_P(MacRoles, MacCellsCarryTheirColours)
{
    const MacRoleCase &c = GetParam();
    StatusGridModel grid;
    grid.editRow(0, [&](TerminalRow &r) {
        r.address = QStringLiteral("127.0.0.5");
        r.mac = QString::fromLatin1(c.mac);
        r.macState = c.state;
    });
    const QModelIndex mac = grid.index(0, Col::Mac);
    // A row's macClass follows the MAC text only when the state is Known; for other states it
    // stays kMacForeign.
    EXPECT_EQ(grid.rowAt(0).macClass, c.state == Mac::Known ? c.macClass : kMacForeign);
    EXPECT_EQ(grid.data(mac, StatusGridModel::MacClassRole).toInt(), c.macClass);
    EXPECT_EQ(grid.data(mac, Qt::BackgroundRole).value<QColor>(), c.background);
    EXPECT_EQ(grid.data(mac, Qt::ForegroundRole).value<QColor>(), c.text);
    EXPECT_EQ(grid.data(mac, StatusGridModel::BoldRole).toBool(), c.bold);
    // The model and MacCellStyleFor agree on the background colour for each class.
    EXPECT_EQ(MacCellStyleFor(c.macClass).background, c.background);
    // Other columns are drawn as the grid draws them.
    EXPECT_FALSE(grid.data(grid.index(0, Col::Ip), Qt::BackgroundRole).isValid());
}

// In-range MACs are black on white and not bold; the other classes are bold, yellow for
// prefixThenZeros and white on red for the rest.
INSTANTIATE_TEST_SUITE_P(
    Classes, MacRoles,
    ::testing::Values(
        MacRoleCase{"inRange", "02A0C1D2E123", Mac::Known, kMacInRange, Qt::white, Qt::black,
                    false},
        MacRoleCase{"prefixThenZeros", "06C8F0000000", Mac::Known, kMacBlank, Qt::yellow,
                    Qt::black, true},
        MacRoleCase{"foreign", "001122334455", Mac::Known, kMacForeign, Qt::red, Qt::white, true},
        MacRoleCase{"unknown", "", Mac::Unknown, kMacForeign, Qt::red, Qt::white, true},
        MacRoleCase{"listingFailed", "", Mac::ListingFailed, kMacForeign, Qt::red, Qt::white,
                    true}),
    [](const auto &info) { return std::string(info.param.name); });

// A MAC cell with no text gives no background or class role, even when its state is Known.
TEST(StatusGridModel, BlankMacCellsAndUnselectedRowsCarryNoDrawingRoles)
{
    StatusGridModel grid;
    grid.setRowCount(2);
    grid.editRow(0, [](TerminalRow &r) {
        r.address = QStringLiteral("127.0.0.5");
        r.selected = true;
    });
    grid.editRow(1, [](TerminalRow &r) {
        r.macState = Mac::Known; // known, but the ARP list gave no text
    });
    for (int row = 0; row < 2; ++row) {
        const QModelIndex mac = grid.index(row, Col::Mac);
        EXPECT_FALSE(grid.data(mac, Qt::BackgroundRole).isValid()) << row;
        EXPECT_FALSE(grid.data(mac, StatusGridModel::MacClassRole).isValid()) << row;
    }
    EXPECT_TRUE(grid.data(grid.index(0, Col::Marker), StatusGridModel::SelectedRole).toBool());
    EXPECT_FALSE(grid.data(grid.index(1, Col::Marker), StatusGridModel::SelectedRole).toBool());
    // Row 2 lies past the two rows, so its index yields no data at all.
    EXPECT_FALSE(grid.data(grid.index(2, Col::Marker), Qt::DisplayRole).isValid());
}

TEST(StatusGridModel, NewPrefixesClassKnownMacsAgainAndTellTheViews)
{
    StatusGridModel grid;
    grid.editRow(0, [](TerminalRow &r) {
        r.address = QStringLiteral("127.0.0.5");
        r.mac = QStringLiteral("A1B2C3000000");
        r.macState = Mac::Known;
    });
    ASSERT_EQ(grid.rowAt(0).macClass, kMacForeign);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    // parse takes a comma-separated list and returns no value if it rejects it, hence the ASSERT
    // before use.
    const std::optional<VendorPrefixes> entered =
        VendorPrefixes::parse(QStringLiteral("A1B2C3000,001122334,AABBCCDDE,A1B2C3,FFEEDD"));
    ASSERT_TRUE(entered);
    // Setting prefixes classes the known MACs again. "A1B2C3000000" matches the entered "A1B2C3"
    // followed by zeros and turns from foreign to blank (yellow), and the views get one
    // dataChanged on the MAC column.
    grid.setPrefixes(*entered);
    EXPECT_EQ(grid.rowAt(0).macClass, kMacBlank);
    EXPECT_EQ(grid.data(grid.index(0, Col::Mac), Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::yellow));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().column(), Col::Mac);
}

TEST(StatusGridModel, EditsTellViewsOfTheChangedCellsOnlyAndNotDuringARebuild)
{
    StatusGridModel grid;
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);

    grid.editRow(0, [](TerminalRow &r) { r.connectCount = 1; });
    ASSERT_EQ(changed.size(), 1);
    // An edit reports only the cell whose text changed, as a range from that cell to the same
    // cell.
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), grid.index(0, Col::Count));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), grid.index(0, Col::Count));

    grid.editRow(0, [](TerminalRow &r) { r.connectCount = 1; });
    EXPECT_EQ(changed.size(), 1) << "the same value again changes nothing";

    // Between beginRebuild and endRebuild no dataChanged is emitted. The fifty rows added in
    // between end in a single modelReset.
    grid.beginRebuild();
    grid.clearRows();
    for (int i = 0; i < 50; ++i) {
        grid.setRowCount(i + 1);
        grid.editRow(i, [i](TerminalRow &r) { r.address = QStringLiteral("10.0.0.%1").arg(i); });
    }
    grid.endRebuild();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(grid.rowCount(), 50);
    EXPECT_EQ(grid.FindGridRow(QStringLiteral("10.0.0.49")), 49);
}

TEST(StatusGridModel, KeepsAtLeastOneRowAndIgnoresRowsOutOfRange)
{
    StatusGridModel grid;
    EXPECT_EQ(grid.rowCount(), 1);
    // Asking for zero rows still leaves one.
    grid.setRowCount(0);
    EXPECT_EQ(grid.rowCount(), 1);
    // Edits to rows out of range are ignored rather than growing the grid.
    grid.editRow(5, [](TerminalRow &r) { r.address = QStringLiteral("x"); });
    grid.editRow(-1, [](TerminalRow &r) { r.address = QStringLiteral("x"); });
    EXPECT_EQ(grid.cell(5, Col::Ip), QString());
    EXPECT_EQ(grid.cell(0, 9), QString());
    // Reading a row out of range gives a default TerminalRow.
    EXPECT_EQ(grid.rowAt(5), TerminalRow{});
    grid.setRowCount(3);
    grid.editRow(2, [](TerminalRow &r) {
        r.address = QStringLiteral("10.0.0.5");
        r.macState = Mac::Unknown;
    });
    EXPECT_EQ(grid.FindGridRow(QStringLiteral("10.0.0.5")), 2);
    EXPECT_EQ(grid.FindGridRow(QStringLiteral("10.0.0.50")), -1);
    // macOf returns the text the grid shows, so an Unknown MAC yields "MAC.DESC", and an address
    // that is not listed yields an empty string.
    EXPECT_EQ(grid.macOf(QStringLiteral("10.0.0.5")), QStringLiteral("MAC.DESC"));
    EXPECT_EQ(grid.macOf(QStringLiteral("10.0.0.6")), QString());
    // clearRows goes back to the single empty row, so the old address is no longer found.
    grid.clearRows();
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.FindGridRow(QStringLiteral("10.0.0.5")), -1);
}

TEST(StatusGridModel, HeadersNameTheColumns)
{
    StatusGridModel grid;
    QStringList titles;
    for (int column = 0; column < StatusGridModel::kColumns; ++column)
        titles.append(grid.headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({"", "IP", "MAC", "PING", "OnConect"}));
    // Vertical headers and columns past the last one give no data.
    EXPECT_FALSE(grid.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(grid.headerData(StatusGridModel::kColumns, Qt::Horizontal).isValid());
}

} // namespace
