/*
 * Holds one TerminalRow per grid line and turns each into five cell texts, plus colour roles for
 * the MAC cell chosen by its class. Given a row's state before an edit, changed classifies its MAC
 * again against the vendor prefixes and signals only the span of columns whose text, MAC colour or
 * selection differs. Between beginRebuild and endRebuild, resizing and clearing happen silently
 * inside one model reset. The model never holds fewer than one row.
 */
#include "server/status_grid_model.h"

#include "network/classify_mac.h"
#include "server/ping_ladder.h"

#include <QFont>

const QString StatusGridModel::kMarkerText = QStringLiteral("  .");

QString FormatConnectCount(int count)
{
    // %3.3d pads with zeros to at least three digits: 7 gives "007", while 1234 stays "1234".
    return QString::asprintf("%3.3d", count);
}

QString FormatPingTimeout(int timeoutMs)
{
    return QStringLiteral("TM:%1").arg(timeoutMs);
}

MacCellStyle MacCellStyleFor(int macClass)
{
    // Every class other than blank and in range, foreign included, gets white bold text on red.
    switch (macClass) {
    case kMacBlank:
        return {QColor(Qt::yellow), QColor(Qt::black), true};
    case kMacInRange:
        return {QColor(Qt::white), QColor(Qt::black), false};
    default:
        return {QColor(Qt::red), QColor(Qt::white), true};
    }
}

namespace {

QString macText(const TerminalRow &row)
{
    switch (row.macState) {
    case TerminalRow::MacState::Known:
        return row.mac;
    case TerminalRow::MacState::Unknown:
        return kMacUnknown;
    case TerminalRow::MacState::ListingFailed:
        return kMacListingFailed;
    case TerminalRow::MacState::None:
        break;
    }
    return {};
}

QString pingText(const TerminalRow &row)
{
    // No time-out gives an empty cell; with an echo time the cell uses the ladder text, otherwise
    // for example "TM:600".
    if (!row.timeoutMs)
        return {};
    if (row.echoElapsedMs)
        return PingLadder::cellText(*row.timeoutMs, *row.echoElapsedMs);
    return FormatPingTimeout(*row.timeoutMs);
}

QString cellText(const TerminalRow &row, int column)
{
    switch (column) {
    case StatusGridModel::Marker:
        return row.selected ? StatusGridModel::kMarkerText : QString();
    case StatusGridModel::Ip:
        return row.address;
    case StatusGridModel::Mac:
        return macText(row);
    case StatusGridModel::Ping:
        return pingText(row);
    case StatusGridModel::Count:
        return row.connectCount ? FormatConnectCount(*row.connectCount) : QString();
    default:
        return {};
    }
}

// The class a MAC cell is coloured by, or nothing when the cell is blank.
std::optional<int> shownMacClass(const TerminalRow &row)
{
    if (macText(row).isEmpty())
        return std::nullopt;
    // A non-empty cell for an unknown MAC or a failed listing is coloured as foreign.
    return row.macState == TerminalRow::MacState::Known ? row.macClass : kMacForeign;
}

} // namespace

// Starts with one blank row.
StatusGridModel::StatusGridModel(QObject *parent) : QAbstractTableModel(parent), m_rows(1) {}

int StatusGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StatusGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant StatusGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns)
        return {};
    const TerminalRow &row = m_rows[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return cellText(row, index.column());
    if (role == SelectedRole)
        return row.selected;
    // Only the MAC column has colour roles.
    if (index.column() != Mac)
        return {};
    const std::optional<int> macClass = shownMacClass(row);
    // A blank MAC cell gives no roles, so the delegate draws it the default way.
    if (!macClass)
        return {};
    const MacCellStyle style = MacCellStyleFor(*macClass);
    switch (role) {
    case Qt::BackgroundRole:
        return style.background;
    case Qt::ForegroundRole:
        return style.text;
    case BoldRole:
        return style.bold;
    case MacClassRole:
        return *macClass;
    default:
        return {};
    }
}

QVariant StatusGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The grid's hint names the columns; the headers say the same above them.
    static const std::array<QString, kColumns> kTitles{
        QString(), QStringLiteral("IP"), QStringLiteral("MAC"), QStringLiteral("PING"),
        QStringLiteral("OnConect")};
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kColumns)
        return {};
    return kTitles[static_cast<size_t>(section)];
}

TerminalRow StatusGridModel::rowAt(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[static_cast<size_t>(row)];
}

QString StatusGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return {};
    return cellText(m_rows[static_cast<size_t>(row)], column);
}

QStringList StatusGridModel::column(int column) const
{
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row)
        texts.append(cell(row, column));
    return texts;
}

void StatusGridModel::classify(TerminalRow &row) const
{
    row.macClass = row.macState == TerminalRow::MacState::Known ? ClassifyMac(row.mac, m_prefixes)
                                                                : kMacForeign;
}

void StatusGridModel::changed(int row, const TerminalRow &before)
{
    TerminalRow &now = m_rows[static_cast<size_t>(row)];
    classify(now);
    // The row is classified even during a rebuild so its class stays current; no signal goes out
    // inside the reset, or when the edited row equals the old one.
    if (m_rebuilding || now == before)
        return;
    int first = kColumns;
    int last = -1;
    for (int column = 0; column < kColumns; ++column) {
        const bool differs = cellText(now, column) != cellText(before, column) ||
                             (column == Mac && shownMacClass(now) != shownMacClass(before)) ||
                             (now.selected != before.selected);
        if (differs) {
            first = std::min(first, column);
            last = column;
        }
    }
    // The signal spans from the first to the last differing column, including any unchanged
    // columns between them.
    if (last >= 0)
        emit dataChanged(index(row, first), index(row, last));
}

void StatusGridModel::setPrefixes(VendorPrefixes prefixes)
{
    m_prefixes = std::move(prefixes);
    // An edit that changes nothing, made on each row so that every row goes through the edit path
    // after the prefixes change.
    for (int row = 0; row < rowCount(); ++row)
        editRow(row, [](TerminalRow &) {});
}

void StatusGridModel::setRowCount(int rows)
{
    // Zero or a negative count keeps one row.
    rows = std::max(rows, 1);
    const int current = rowCount();
    // Inside a rebuild the reset already covers every row, so no insert or remove signals are
    // sent.
    if (m_rebuilding) {
        m_rows.resize(static_cast<size_t>(rows));
        return;
    }
    if (rows > current) {
        beginInsertRows({}, current, rows - 1);
        m_rows.resize(static_cast<size_t>(rows));
        endInsertRows();
    } else if (rows < current) {
        beginRemoveRows({}, rows, current - 1);
        m_rows.resize(static_cast<size_t>(rows));
        endRemoveRows();
    }
}

void StatusGridModel::clearSelection()
{
    for (int row = 0; row < rowCount(); ++row)
        editRow(row, [](TerminalRow &r) { r.selected = false; });
}

void StatusGridModel::beginRebuild()
{
    beginResetModel();
    m_rebuilding = true;
}

void StatusGridModel::endRebuild()
{
    m_rebuilding = false;
    endResetModel();
}

void StatusGridModel::clearRows()
{
    if (m_rebuilding) {
        // Clearing leaves one blank row, never an empty grid.
        m_rows.assign(1, TerminalRow{});
        return;
    }
    beginResetModel();
    m_rows.assign(1, TerminalRow{});
    endResetModel();
}

int StatusGridModel::FindGridRow(const QString &ip) const
{
    // The first row with that address is taken; -1 when none has it.
    for (int row = 0; row < rowCount(); ++row) {
        if (m_rows[static_cast<size_t>(row)].address == ip)
            return row;
    }
    return -1;
}

QString StatusGridModel::macOf(const QString &ip) const
{
    const int row = FindGridRow(ip);
    // The MAC cell's text, which may be the unknown or listing-failed text rather than an address.
    return row < 0 ? QString() : cell(row, Mac);
}
