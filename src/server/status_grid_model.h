#pragma once
// The connected-terminal grid behind sgStatus: rows of five text cells
// (marker, IP, MAC, ping, connection count), never fewer than one row.

#include <QAbstractTableModel>
#include <QStringList>
#include <array>

class StatusGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Marker = 0,
        Ip = 1,
        Mac = 2,
        Ping = 3,
        Count = 4
    };
    static constexpr int kColumns = 5;
    // Column 0 of the selected terminal's row.
    static const QString kMarkerText; // "  ."

    explicit StatusGridModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    // Column titles for the header view, which are not rows of the grid.
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // Cells out of range read as empty and are not written.
    [[nodiscard]] QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Adds empty rows or drops rows from the end; at least one row remains.
    void setRowCount(int rows);
    void clearColumn(int column);
    // Every cell emptied and one row left.
    void clearRows();
    // Between these two the grid is rebuilt row by row and views hear of it
    // once, at the end: with a site of terminals connected, a per-row notice
    // made every disconnection redraw the grid hundreds of times.
    void beginRebuild();
    void endRebuild();
    [[nodiscard]] QStringList column(int column) const;

    // First row whose column 1 equals ip exactly, or -1.
    [[nodiscard]] int FindGridRow(const QString &ip) const;
    // The MAC column of ip's row as shown, or empty when ip has no row.
    [[nodiscard]] QString macOf(const QString &ip) const;

private:
    using Row = std::array<QString, kColumns>;
    std::vector<Row> m_rows;
    bool m_rebuilding = false;
};
