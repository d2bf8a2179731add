/*
 * Keeps up to m_parallel BatchJob objects running at once, taking terminals in list order through
 * startMore. Each time a job's finished signal arrives, the handler stores the result at that
 * terminal's index, reports its write check and fills the free slot again. m_next, m_running and
 * m_cancelled are the shared state that running() and the finished() condition read. start resets
 * all of it before anything runs.
 */
#include "tcpconfig/batch_runner.h"

BatchRunner::BatchRunner(QObject *parent) : QObject(parent) {}

void BatchRunner::start(const QList<QHostAddress> &terminals, const BatchSettings &settings,
                        int parallel)
{
    m_terminals = terminals;
    m_settings = settings;
    // qMax turns a zero or negative count into 1; with 0 the loop in startMore would start no
    // terminal and finished would never come.
    m_parallel = qMax(1, parallel);
    m_results.clear();
    // Each result starts as a placeholder holding only the address, so results() has one entry per
    // terminal, in input order, before any job ends.
    for (const QHostAddress &address : terminals) {
        BatchResult pending;
        pending.address = address.toString();
        m_results << pending;
    }
    m_next = 0;
    m_running = 0;
    m_cancelled = false;
    startMore();
    // With no terminals no job exists to emit from its handler, so finished is emitted here;
    // otherwise the last handler emits it.
    if (m_terminals.isEmpty())
        emit finished();
}

void BatchRunner::cancel()
{
    // Only stops startMore from taking new terminals; running jobs end normally and still report
    // through their handlers.
    m_cancelled = true;
}

void BatchRunner::startMore()
{
    // Example: 10 terminals with parallel 4 start indices 0 to 3 here; each job that ends frees a
    // slot, and its handler's startMore call takes the next index.
    while (!m_cancelled && m_running < m_parallel && m_next < m_terminals.size()) {
        // index is captured by value, so each result lands in its own slot whatever order the jobs
        // finish in.
        const int index = m_next++;
        auto *job = new BatchJob(m_terminals.at(index), m_settings, this);
        ++m_running;
        connect(job, &BatchJob::finished, this, [this, index, job](const BatchResult &result) {
            // The job ends inside its socket's handler: it goes once that has returned.
            job->deleteLater();
            m_results[index] = result;
            --m_running;
            if (m_writeReports) {
                if (const auto check = result.writeCheck())
                    m_writeReports->report(*check);
            }
            emit terminalFinished(index, result);
            // Refill before the test so m_running counts any job just started; finished fires only
            // when nothing runs and either cancel was called or every terminal was handed out.
            startMore();
            if (m_running == 0 && (m_cancelled || m_next >= m_terminals.size()))
                emit finished();
        });
        // Emitted before job->start(), so a listener can mark the row as running before any
        // outcome for it arrives.
        emit terminalStarted(index);
        job->start();
    }
}
