#pragma once
// Runs a batch: one job per terminal, a bounded number at a time, in the order
// given; a cancel starts no new terminal and lets those in progress end.

#include "tcpconfig/batch_job.h"

#include <QList>
#include <QObject>
#include <QPointer>

class BatchRunner : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultParallel = 4;

    explicit BatchRunner(QObject *parent = nullptr);

    void start(const QList<QHostAddress> &terminals, const BatchSettings &settings,
               int parallel = kDefaultParallel);
    void cancel();
    // Where each terminal's write is announced once its job has ended; none
    // by default.
    void setWriteReports(ConfigWriteReports *reports) { m_writeReports = reports; }
    [[nodiscard]] bool running() const
    {
        return m_running > 0 || (!m_cancelled && m_next < m_terminals.size());
    }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    // Jobs under way now (for the tests of the bound).
    [[nodiscard]] int inProgress() const { return m_running; }
    [[nodiscard]] const QList<BatchResult> &results() const { return m_results; }

signals:
    void terminalStarted(int index);
    void terminalFinished(int index, const BatchResult &result);
    // Every terminal started has ended (and, unless cancelled, every one was started).
    void finished();

private:
    void startMore();

    QList<QHostAddress> m_terminals;
    BatchSettings m_settings;
    QList<BatchResult> m_results;
    int m_parallel = kDefaultParallel;
    int m_next = 0;
    int m_running = 0;
    bool m_cancelled = false;
    QPointer<ConfigWriteReports> m_writeReports;
};
