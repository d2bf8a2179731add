#pragma once
// The finder's worker thread: sends one echo request to every address of a
// range of one /24 network in ascending order, paced and without waiting for
// answers, so that the terminals there enter the PC's ARP table. It touches
// the window's controls only through calls queued to the user-interface
// thread and never waits for that thread, so the window can always stop and
// join it.

#include <QPointer>
#include <QString>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QProgressBar;
class WindowPing;

class ThrdFindTerm final : public QThread
{
    Q_OBJECT
public:
    // At most one echo request per this many milliseconds, so that no burst
    // floods a network.
    static constexpr int kPaceMs = 2;
    // After the last request, the time late ARP replies get to land.
    static constexpr int kGraceMs = 75;

    // Sets the bar's maximum to last - first. base ends with '.'; first <= last.
    // The sweep begins with start(), once its signals are connected, so that a
    // refusal at the first echo is never emitted to nobody.
    ThrdFindTerm(QProgressBar *progress, std::shared_ptr<WindowPing> ping, QPlainTextEdit *memo,
                 QString base, int first, int last);
    // Asks the sweep to stop and waits for the thread to end.
    ~ThrdFindTerm() override;

    // Advances the bar by one; runs on the user-interface thread.
    void StepProgress();

signals:
    // The PC cannot send echoes at all; the sweep ended without "Finalizado!".
    void unavailable(const QString &reason);

protected:
    void run() override;

private:
    void onUi(std::function<void()> change);
    void setMemo(const QString &text);
    void resetProgress();
    void cancelled();
    // Sleeps until the deadline; false when a stop was asked meanwhile.
    bool pauseUntil(std::chrono::steady_clock::time_point deadline);

    QPointer<QProgressBar> m_progress;
    std::shared_ptr<WindowPing> m_ping;
    QPointer<QPlainTextEdit> m_memo;
    QString m_base;
    int m_first;
    int m_last;
};
