#include "server/status_grid_model.h"

const QString StatusGridModel::kMarkerText = QStringLiteral("  .");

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
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.row(), index.column());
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

QString StatusGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void StatusGridModel::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return;
    QString &target = m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    if (target == text)
        return;
    target = text;
    if (m_rebuilding)
        return;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void StatusGridModel::setRowCount(int rows)
{
    rows = std::max(rows, 1);
    const int current = rowCount();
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

void StatusGridModel::clearColumn(int column)
{
    for (int row = 0; row < rowCount(); ++row)
        setCell(row, column, QString());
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
        m_rows.assign(1, Row{});
        return;
    }
    beginResetModel();
    m_rows.assign(1, Row{});
    endResetModel();
}

QStringList StatusGridModel::column(int column) const
{
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row)
        texts.append(cell(row, column));
    return texts;
}

int StatusGridModel::FindGridRow(const QString &ip) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (cell(row, Ip) == ip)
            return row;
    }
    return -1;
}

QString StatusGridModel::macOf(const QString &ip) const
{
    const int row = FindGridRow(ip);
    return row < 0 ? QString() : cell(row, Mac);
}
