#pragma once
// The batch window's results table: one row per terminal of the batch, with
// its address, MAC, outcome and the time its conversation took.

#include "tcpconfig/batch_job.h"

#include <QAbstractTableModel>
#include <QList>

class BatchResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Address,
        Mac,
        Outcome,
        Time,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    // A row per terminal, each waiting for its turn.
    void reset(const QList<QHostAddress> &terminals);
    void setStarted(int row);
    void setFinished(int row, const BatchResult &result);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int column, Qt::Orientation orientation,
                                      int role) const override;

    // The row's finished result, or nothing while it waits or runs.
    [[nodiscard]] const BatchResult *result(int row) const;
    // The text a cell shows.
    [[nodiscard]] QString cell(int row, Column column) const;

private:
    struct Row
    {
        QString address;
        enum class State
        {
            Waiting,
            Running,
            Finished
        } state = State::Waiting;
        BatchResult result;
    };
    QList<Row> m_rows;
};
