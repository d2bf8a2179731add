#pragma once
// The connected-terminal grid behind sgStatus: one typed row per terminal
// (marker, IP, MAC, ping, connection count), never fewer than one row. The
// texts and colours the grid shows are made from the rows in data().

#include "network/vendor_prefixes.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// One terminal's row. An empty row (no address) is the grid's placeholder.
struct TerminalRow
{
    enum class MacState
    {
        None,          // nothing shown
        Known,         // the MAC the ARP list gave
        Unknown,       // the ARP list has no entry for the address: "MAC.DESC"
        ListingFailed, // the ARP list could not be read: "FALHA.ARP"
    };

    QString address;
    QString mac; // when Known
    MacState macState = MacState::None;
    // How a known MAC relates to the maker's ranges (kMacForeign, kMacBlank,
    // kMacInRange); set by the model from its prefixes.
    int macClass = 0;
    // The echo time-out; with the last echo's duration once the poll has run.
    std::optional<int> timeoutMs;
    std::optional<int> echoElapsedMs;
    std::optional<int> connectCount;
    bool selected = false;

    friend bool operator==(const TerminalRow &, const TerminalRow &) = default;
};

// Texts shown in the MAC column when no MAC is known.
inline const QString kMacUnknown = QStringLiteral("MAC.DESC");
inline const QString kMacListingFailed = QStringLiteral("FALHA.ARP");

// "%3.3d" of a connection count, "TM:%d" of a time-out.
[[nodiscard]] QString FormatConnectCount(int count);
[[nodiscard]] QString FormatPingTimeout(int timeoutMs);

struct MacCellStyle
{
    QColor background;
    QColor text;
    bool bold = false;
};

// Red with white bold text for foreign or unknown MACs, yellow with black bold
// text for a prefix followed by zeros, white with black text inside the range.
[[nodiscard]] MacCellStyle MacCellStyleFor(int macClass);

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

    enum Role
    {
        // bool: the row is the selected terminal's (any column).
        SelectedRole = Qt::UserRole + 1,
        // bool: the cell's text is drawn bold (MAC column).
        BoldRole,
        // int: the MAC's class, on MAC cells that show a text.
        MacClassRole,
    };

    explicit StatusGridModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the cell's text; on MAC cells with a text, BackgroundRole and
    // ForegroundRole (QColor), BoldRole and MacClassRole; SelectedRole on all.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    // Column titles for the header view, which are not rows of the grid.
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

    // A row out of range reads as an empty row.
    [[nodiscard]] TerminalRow rowAt(int row) const;
    // Changes a row in place; rows out of range are left alone. Views hear of
    // the cells whose text or colour changed.
    template <typename Edit>
    void editRow(int row, Edit &&edit)
    {
        if (row < 0 || row >= rowCount())
            return;
        const TerminalRow before = m_rows[static_cast<size_t>(row)];
        edit(m_rows[static_cast<size_t>(row)]);
        changed(row, before);
    }
    // The text shown in a cell; empty out of range.
    [[nodiscard]] QString cell(int row, int column) const;
    // The texts shown in a column, top to bottom.
    [[nodiscard]] QStringList column(int column) const;

    // The maker's ranges the MAC colours follow; known MACs are classed again.
    void setPrefixes(VendorPrefixes prefixes);

    // Adds empty rows or drops rows from the end; at least one row remains.
    void setRowCount(int rows);
    // No row marked as the selected terminal.
    void clearSelection();
    // Every row emptied and one row left.
    void clearRows();
    // Between these two the grid is rebuilt row by row and views hear of it
    // once, at the end: with a site of terminals connected, a per-row notice
    // made every disconnection redraw the grid hundreds of times.
    void beginRebuild();
    void endRebuild();

    // First row whose address equals ip exactly, or -1.
    [[nodiscard]] int FindGridRow(const QString &ip) const;
    // The MAC column of ip's row as shown, or empty when ip has no row.
    [[nodiscard]] QString macOf(const QString &ip) const;

private:
    void changed(int row, const TerminalRow &before);
    void classify(TerminalRow &row) const;

    std::vector<TerminalRow> m_rows;
    VendorPrefixes m_prefixes;
    bool m_rebuilding = false;
};
