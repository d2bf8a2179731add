#include "netconfig/thrd_find_term.h"

#include "netconfig/window_ping.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;
// A stop asked during a pause is seen within this time.
constexpr auto kStopCheck = std::chrono::milliseconds(5);

} // namespace

ThrdFindTerm::ThrdFindTerm(QProgressBar *progress, std::shared_ptr<WindowPing> ping,
                           QPlainTextEdit *memo, QString base, int first, int last)
    : m_progress(progress), m_ping(std::move(ping)), m_memo(memo), m_base(std::move(base)),
      m_first(first), m_last(last)
{
    // Nobody needs the thread once it has ended: it frees itself.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    if (m_progress)
        m_progress->setMaximum(m_last - m_first);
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

void ThrdFindTerm::onUi(std::function<void()> change)
{
    // This object lives on the user-interface thread, so the call runs there,
    // in the order asked; it is dropped if this object is gone by then.
    QMetaObject::invokeMethod(this, std::move(change), Qt::QueuedConnection);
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

void ThrdFindTerm::cancelled()
{
    resetProgress();
    setMemo(QStringLiteral("Cancelado!"));
}

bool ThrdFindTerm::pauseUntil(SteadyClock::time_point deadline)
{
    for (;;) {
        if (isInterruptionRequested())
            return false;
        const auto now = SteadyClock::now();
        if (now >= deadline)
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
        QThread::usleep(quint64(std::min<std::chrono::microseconds>(left, kStopCheck).count()));
    }
}

void ThrdFindTerm::run()
{
    resetProgress();
    const auto start = SteadyClock::now();
    for (int octet = m_first; octet <= m_last; ++octet) {
        if (isInterruptionRequested()) {
            cancelled();
            return;
        }
        onUi([this] { StepProgress(); });
        // The answer is never used: the request alone makes the PC ask for
        // the address by ARP, which is what fills the table.
        const EchoReply sent = m_ping->send(m_base + QString::number(octet));
        if (sent.outcome == EchoReply::Outcome::Unavailable) {
            resetProgress();
            emit unavailable(sent.error);
            return;
        }
        setMemo(QStringLiteral("Localizando... %1").arg(octet));
        if (!pauseUntil(start + std::chrono::milliseconds(kPaceMs) * (octet - m_first + 1))) {
            cancelled();
            return;
        }
    }
    if (!pauseUntil(SteadyClock::now() + std::chrono::milliseconds(kGraceMs))) {
        cancelled();
        return;
    }
    resetProgress();
    setMemo(QStringLiteral("Finalizado!"));
}
