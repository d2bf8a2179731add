#include "netconfig/thrd_find_term.h"

#include "netconfig/window_ping.h"

#include <QPlainTextEdit>
#include <QProgressBar>

ThrdFindTerm::ThrdFindTerm(QProgressBar *progress, std::shared_ptr<WindowPing> ping,
                           QPlainTextEdit *memo, QString base, int first, int last)
    : m_progress(progress), m_ping(std::move(ping)), m_memo(memo), m_base(std::move(base)),
      m_first(first), m_last(last)
{
    // Nobody waits for the thread: it frees itself when it ends.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (m_progress)
        m_progress->setMaximum(m_last - m_first);
    start();
}

ThrdFindTerm::~ThrdFindTerm()
{
    requestInterruption();
    wait();
}

void ThrdFindTerm::StepProgress()
{
    if (m_progress)
        m_progress->setValue(m_progress->value() + 1);
}

void ThrdFindTerm::onUi(const std::function<void()> &change)
{
    // This object lives on the user-interface thread, so the call runs there.
    QMetaObject::invokeMethod(this, change, Qt::BlockingQueuedConnection);
}

void ThrdFindTerm::setMemo(const QString &text)
{
    onUi([this, text] {
        if (m_memo)
            m_memo->setPlainText(text);
    });
}

void ThrdFindTerm::resetProgress()
{
    onUi([this] {
        if (m_progress)
            m_progress->setValue(0);
    });
}

void ThrdFindTerm::run()
{
    resetProgress();
    for (int octet = m_first; octet <= m_last; ++octet) {
        if (isInterruptionRequested()) {
            resetProgress();
            setMemo(QStringLiteral("Cancelado!"));
            return;
        }
        onUi([this] { StepProgress(); });
        m_ping->echo(m_base + QString::number(octet), WindowPing::kSweepTimeoutMs);
        setMemo(QStringLiteral("Localizando... %1").arg(octet));
    }
    resetProgress();
    setMemo(QStringLiteral("Finalizado!"));
}
