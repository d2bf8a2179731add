#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into a call on the event loop, so a program
// stopped from its terminal (Ctrl+C, kill, a closed session) still ends cleanly
// and removes what it made.

#include <QObject>
#include <functional>

class QSocketNotifier;
class QWidget;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // onSignal runs on the event loop after any of the signals; while this
    // object lives it owns them, and the default handling comes back after.
    explicit TerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the signals could not be caught; they keep their default.
    [[nodiscard]] bool isActive() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};

// From now on any of the signals closes window the way a person closes it, so
// everything a close writes is written.
void CloseOnTerminationSignals(QWidget &window);
