/*
 * Starts optional benchmark instruments on the main window when the environment asks for them.
 * StallProbe is parented to the window, so it dies with it. It runs a precise 10 ms timer, keeps
 * the worst overshoot between ticks and appends one space-separated line per report interval to a
 * log file. It finds the memo and the grid by object name, so renaming those widgets silently
 * turns their columns into -1. receiveCodes sets up receiving as a user would.
 */
#include "app/bench_probe.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kTickMs = 10;
constexpr qint64 kReportMs = 100;

class StallProbe final : public QObject
{
public:
    StallProbe(QWidget *window, const QString &path) : QObject(window), m_window(window)
    {
        m_log.setFileName(path);
        // If the log cannot be opened the constructor returns before the clock and timer start, so
        // the probe stays idle while still owned by the window.
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return;
        m_clock.start();
        m_memo = window->findChild<QPlainTextEdit *>(QStringLiteral("mmDados"));
        if (m_memo) {
            m_lastBlockCount = m_memo->document()->blockCount();
            connect(m_memo, &QPlainTextEdit::blockCountChanged, this, [this](int count) {
                // Only growth is counted. When the memo trims old lines the count drops, the max
                // clamps that change to zero, and the lower count becomes the new base. Example:
                // 100 to 103 adds 3; 103 to 50 adds 0; 50 to 52 adds 2.
                m_linesShown += std::max(0, count - m_lastBlockCount);
                m_lastBlockCount = count;
            });
        }
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start();
    }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        // Lateness is the gap since the previous tick minus the 10 ms period. A tick 35 ms after
        // the last one counts 25 ms late. The first tick measures from zero, and an early tick
        // gives a negative value that the report clamps to zero.
        m_worstLateMs = std::max(m_worstLateMs, now - m_lastTickMs - kTickMs);
        m_lastTickMs = now;
        if (now - m_lastReportMs < kReportMs)
            return;
        m_lastReportMs = now;
        const QByteArray line = QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + ' ' +
                                QByteArray::number(std::max<qint64>(m_worstLateMs, 0)) + ' ' +
                                QByteArray::number(memoLines()) + ' ' +
                                QByteArray::number(gridRows()) + ' ' +
                                QByteArray::number(m_linesShown) + '\n';
        m_log.write(line);
        m_log.flush();
        // Resetting after each written line makes every line report the worst stall of its own
        // interval only.
        m_worstLateMs = 0;
    }

    int memoLines() const { return m_memo ? m_memo->document()->blockCount() : -1; }

    int gridRows() const
    {
        const auto *grid = m_window->findChild<QTableView *>(QStringLiteral("sgStatus"));
        const QAbstractItemModel *model = grid ? grid->model() : nullptr;
        if (!model)
            return -1;
        int filled = 0;
        // Counts rows whose second column holds text, not every model row. -1 means the grid or
        // its model was not found.
        for (int row = 0; row < model->rowCount(); ++row)
            filled += model->index(row, 1).data().toString().isEmpty() ? 0 : 1;
        return filled;
    }

    QPointer<QWidget> m_window;
    QPointer<QPlainTextEdit> m_memo;
    int m_lastBlockCount = 0;
    qint64 m_linesShown = 0; // blocks ever added, those the memo trimmed included
    QFile m_log;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_lastTickMs = 0;
    qint64 m_lastReportMs = 0;
    qint64 m_worstLateMs = 0;
};

void receiveCodes(QWidget *window, const QString &terminator)
{
    auto *receive = window->findChild<QCheckBox *>(QStringLiteral("cbRecebe"));
    auto *edit = window->findChild<QLineEdit *>(QStringLiteral("edTerminador"));
    if (!receive || !edit)
        return;
    // click() rather than setChecked so the box's clicked handlers run as for a real click. An
    // already ticked box is left alone.
    if (!receive->isChecked())
        receive->click();
    edit->setText(terminator);
}

} // namespace

void BenchProbe::startFromEnvironment(QWidget *window)
{
    const QString stallLog = qEnvironmentVariable("VARNELO_STALL_LOG");
    if (!stallLog.isEmpty())
        new StallProbe(window, stallLog);
    const QString terminator = qEnvironmentVariable("VARNELO_BENCH_TERMINATOR");
    if (!terminator.isEmpty())
        receiveCodes(window, terminator);
}
