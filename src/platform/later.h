#pragma once
// Steps that resume after a wait. A wait the program makes while the window
// keeps working is never a nested event loop: the caller returns, and the
// step that follows is run by the event loop once the time is up.

#include <QObject>
#include <QTimer>
#include <functional>

// Schedules step to run after ms milliseconds. Classes that wait hold one, so
// that tests can run the step at once on a fake clock instead.
using Later = std::function<void(int ms, std::function<void()> step)>;

// The event loop's scheduler: steps are tied to owner and dropped with it, so
// a step never runs on an object that has gone.
[[nodiscard]] inline Later LaterOn(QObject *owner)
{
    return [owner](int ms, std::function<void()> step) {
        QTimer::singleShot(ms, Qt::PreciseTimer, owner, std::move(step));
    };
}
