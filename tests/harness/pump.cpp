#include "harness/pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

void PumpMessagesFor(int ms)
{
    if (ms <= 0) {
        PumpMessages();
        return;
    }
    if (!QCoreApplication::instance()) {
        // No event loop can run before the application object exists, so
        // there is nothing to keep alive.
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    // A local loop rather than repeated processEvents calls: the thread sleeps
    // in the event dispatcher and wakes for each event, not in a busy loop.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

void PumpMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
