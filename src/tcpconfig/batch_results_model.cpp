/*
 * A table model with one row per batch terminal, in the order reset was given them. Each row goes
 * from Waiting to Running to Finished through setStarted and setFinished, and each of these
 * repaints the whole row. cell builds each column's text from the row's state and result. data
 * serves that text for display and tool tips and colours the outcome of finished rows.
 */
#include "tcpconfig/batch_results_model.h"

#include <QBrush>
#include <QColor>

void BatchResultsModel::reset(const QList<QHostAddress> &terminals)
{
    beginResetModel();
    m_rows.clear();
    for (const QHostAddress &address : terminals)
        m_rows.append(Row{address.toString(), Row::State::Waiting, {}});
    endResetModel();
}

void BatchResultsModel::setStarted(int row)
{
    // A row number outside the table is ignored, with no change and no signal.
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].state = Row::State::Running;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void BatchResultsModel::setFinished(int row, const BatchResult &result)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].state = Row::State::Finished;
    m_rows[row].result = result;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int BatchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BatchResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const BatchResult *BatchResultsModel::result(int row) const
{
    // Only finished rows expose a result; the result of a waiting or running row still holds
    // default values.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).state != Row::State::Finished)
        return nullptr;
    return &m_rows.at(row).result;
}

QString BatchResultsModel::cell(int row, Column column) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row &r = m_rows.at(row);
    switch (column) {
    case Address:
        return r.address;
    case Mac:
        // The MAC stays blank until the row is finished, and it is also blank for a job that ended
        // before reading the record.
        return r.state == Row::State::Finished ? r.result.mac : QString();
    case Outcome:
        if (r.state == Row::State::Waiting)
            return QStringLiteral("Aguardando");
        if (r.state == Row::State::Running)
            return QStringLiteral("Em andamento");
        return r.result.text();
    case Time:
        // Seconds with a decimal comma, as the technician reads them.
        return r.state == Row::State::Finished
                   ? QString::number(double(r.result.elapsedMs) / 1000.0, 'f', 1)
                             .replace(QLatin1Char('.'), QLatin1Char(',')) +
                         QStringLiteral(" s")
                   : QString();
    case ColumnCount:
        break;
    }
    return {};
}

QVariant BatchResultsModel::data(const QModelIndex &index, int role) const
{
    // isValid already rules out negative rows and columns, so only the upper bounds need checking
    // here.
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= ColumnCount)
        return {};
    // Tool tips repeat the cell text, so a long outcome such as a mismatch's list of offsets can
    // be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return cell(index.row(), Column(index.column()));
    if (role == Qt::ForegroundRole && index.column() == Outcome) {
        const BatchResult *done = result(index.row());
        if (done)
            return QBrush(done->outcome == BatchResult::Outcome::Ok ? QColor(0, 128, 0)
                                                                    : QColor(192, 0, 0));
    }
    return {};
}

QVariant BatchResultsModel::headerData(int column, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Address:
        return QStringLiteral("IP");
    case Mac:
        return QStringLiteral("MAC");
    case Outcome:
        return QStringLiteral("Resultado");
    case Time:
        return QStringLiteral("Tempo");
    default:
        return {};
    }
}
