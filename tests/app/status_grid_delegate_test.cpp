/*
 * Checks that the grid's delegate paints from model roles. MAC cells get the colours and weight of
 * their class, and a selection marker image appears in column 0 of the selected row. The tests
 * render the view with grab() and compare single pixels against the expected colours or marker
 * image. They use the real status model, and also a hand-filled QStandardItemModel whose roles
 * disagree with its text, to show that only the roles count.
 */
#include "network/classify_mac.h"
#include "app/status_grid_delegate.h"
#include "server/status_grid_model.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The grid as the main window lays it out: no headers, no lines, a narrow
// marker column, painted by the delegate.
void showGrid(QTableView &view, QAbstractItemModel &model)
{
    view.setModel(&model);
    // The view is the parent, so the delegate is freed with it.
    view.setItemDelegate(new StatusGridDelegate(&view));
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.setShowGrid(false);
    for (int c = 0; c < StatusGridModel::kColumns; ++c)
        view.setColumnWidth(c, c == 0 ? 20 : 95);
    // The view is given a fixed size and shown so that grab() renders every cell.
    view.resize(420, 120);
    view.show();
}

TEST(MacCellStyle, ColoursFollowTheClass)
{
    // Each class constant maps to a background, a text colour and a bold flag.
    const MacCellStyle foreign = MacCellStyleFor(kMacForeign);
    EXPECT_EQ(foreign.background, QColor(Qt::red));
    EXPECT_EQ(foreign.text, QColor(Qt::white));
    EXPECT_TRUE(foreign.bold);
    const MacCellStyle blank = MacCellStyleFor(kMacBlank);
    EXPECT_EQ(blank.background, QColor(Qt::yellow));
    EXPECT_EQ(blank.text, QColor(Qt::black));
    EXPECT_TRUE(blank.bold);
    const MacCellStyle inRange = MacCellStyleFor(kMacInRange);
    EXPECT_EQ(inRange.background, QColor(Qt::white));
    EXPECT_EQ(inRange.text, QColor(Qt::black));
    EXPECT_FALSE(inRange.bold);
}

// Renders the grid and reads the colour of a cell's bottom-right corner, where
// no text is drawn.
QColor cellCorner(QTableView &view, int row, int column)
{
    const QImage image = view.viewport()->grab().toImage();
    const QRect rect = view.visualRect(view.model()->index(row, column));
    // Two pixels in from the right and one up from the bottom: still inside the cell, but clear of
    // any text.
    return image.pixelColor(rect.right() - 2, rect.bottom() - 1);
}

TEST(StatusGridDelegate, PaintsMacCellsAndTheMarker)
{
    StatusGridModel grid;
    grid.setRowCount(4);
    // Builds an editor that sets the MAC and marks it Known; the string literal lives as long as
    // the program, so keeping its pointer is fine.
    const auto known = [](const char *mac) {
        return [mac](TerminalRow &r) {
            r.mac = QString::fromLatin1(mac);
            r.macState = TerminalRow::MacState::Known;
        };
    };
    grid.editRow(0, known("02A0C1D2E123"));
    // A second edit of the same row changes only the selection and keeps the MAC.
    grid.editRow(0, [](TerminalRow &r) { r.selected = true; });
    grid.editRow(1, known("06C8F0000000"));
    // Row 2 has the Unknown state and no MAC text, yet its cell is expected in red.
    grid.editRow(2, [](TerminalRow &r) { r.macState = TerminalRow::MacState::Unknown; });

    QTableView view;
    showGrid(view, grid);

    EXPECT_EQ(cellCorner(view, 0, StatusGridModel::Mac), QColor(Qt::white));
    EXPECT_EQ(cellCorner(view, 1, StatusGridModel::Mac), QColor(Qt::yellow));
    EXPECT_EQ(cellCorner(view, 2, StatusGridModel::Mac), QColor(Qt::red));
    // Row 3 is never edited, so the delegate does not paint it red.
    EXPECT_NE(cellCorner(view, 3, StatusGridModel::Mac), QColor(Qt::red))
        << "an empty MAC cell keeps the grid's own drawing";

    // The marker image sits 4 pixels in from the left of column 0.
    const QImage image = view.viewport()->grab().toImage();
    const QRect marker = view.visualRect(grid.index(0, StatusGridModel::Marker));
    const QImage expected = SelectionMarker().toImage();
    // The probe sits a third of the way across and halfway down the marker image, offset by the
    // 4-pixel inset within the cell.
    const QPoint probe(expected.width() / 3, expected.height() / 2);
    EXPECT_EQ(image.pixelColor(marker.left() + 4 + probe.x(), marker.top() + probe.y()),
              expected.pixelColor(probe));
    const QRect unmarked = view.visualRect(grid.index(1, StatusGridModel::Marker));
    // Row 1 is not selected, so the same point shows no marker.
    EXPECT_NE(image.pixelColor(unmarked.left() + 4 + probe.x(), unmarked.top() + probe.y()),
              expected.pixelColor(probe));
}

TEST(StatusGridDelegate, PaintsFromTheRolesNotFromTheText)
{
    // A MAC in the maker's range given the colours of a foreign one, and a
    // marker text on a row that is not selected: the roles decide.
    QStandardItemModel model(2, StatusGridModel::kColumns);
    auto *mac = new QStandardItem(QStringLiteral("02A0C1D2E123"));
    mac->setData(QColor(Qt::red), Qt::BackgroundRole);
    mac->setData(QColor(Qt::white), Qt::ForegroundRole);
    mac->setData(true, StatusGridModel::BoldRole);
    model.setItem(0, StatusGridModel::Mac, mac);
    // The marker's text alone, with no SelectedRole, must not draw the image.
    model.setItem(1, StatusGridModel::Marker, new QStandardItem(StatusGridModel::kMarkerText));
    auto *selected = new QStandardItem();
    selected->setData(true, StatusGridModel::SelectedRole);
    model.setItem(0, StatusGridModel::Marker, selected);

    QTableView view;
    showGrid(view, model);

    // Red, as the role says, even though this MAC was painted white in the test above.
    EXPECT_EQ(cellCorner(view, 0, StatusGridModel::Mac), QColor(Qt::red));
    const QImage image = view.viewport()->grab().toImage();
    const QImage expected = SelectionMarker().toImage();
    const QPoint probe(expected.width() / 3, expected.height() / 2);
    const QRect marked = view.visualRect(model.index(0, StatusGridModel::Marker));
    EXPECT_EQ(image.pixelColor(marked.left() + 4 + probe.x(), marked.top() + probe.y()),
              expected.pixelColor(probe));
    const QRect textOnly = view.visualRect(model.index(1, StatusGridModel::Marker));
    EXPECT_NE(image.pixelColor(textOnly.left() + 4 + probe.x(), textOnly.top() + probe.y()),
              expected.pixelColor(probe));
}

} // namespace
