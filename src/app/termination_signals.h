#pragma once
// Turns SIGINT and SIGTERM into a call on the event loop, so a program stopped
// from its terminal (Ctrl+C, kill) still ends cleanly and removes what it made.

#include <QObject>
#include <functional>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // onSignal runs on the event loop after either signal; while this object
    // lives it owns both signals, and the default handling comes back after.
    explicit TerminationSignals(std::function<void()> onSignal, QObject *parent = nullptr);
    ~TerminationSignals() override;

    // False when the signals could not be caught; they keep their default.
    [[nodiscard]] bool isActive() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};
