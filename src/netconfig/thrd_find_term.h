#pragma once
// The finder's worker thread: echoes every address of a range of one /24
// network in ascending order, so that the terminals there enter the PC's ARP
// table. It touches the window's controls only through calls queued to the
// user-interface thread, waiting for each.

#include <QPointer>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QProgressBar;
class WindowPing;

class ThrdFindTerm final : public QThread
{
    Q_OBJECT
public:
    // Sets the bar's maximum to last - first and starts at once. base ends
    // with '.'; first <= last.
    ThrdFindTerm(QProgressBar *progress, std::shared_ptr<WindowPing> ping, QPlainTextEdit *memo,
                 QString base, int first, int last);
    ~ThrdFindTerm() override;

    // Advances the bar by one; runs on the user-interface thread.
    void StepProgress();

protected:
    void run() override;

private:
    void onUi(const std::function<void()> &change);
    void setMemo(const QString &text);
    void resetProgress();

    QPointer<QProgressBar> m_progress;
    std::shared_ptr<WindowPing> m_ping;
    QPointer<QPlainTextEdit> m_memo;
    QString m_base;
    int m_first;
    int m_last;
};
