#include "platform/clock.h"

QDateTime SystemClock::now() const
{
    // Per thread, so that workers asking the time share nothing.
    thread_local qint64 lastMsecs = -1;
    thread_local QDateTime last;
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    if (msecs != lastMsecs) {
        last = QDateTime::fromMSecsSinceEpoch(msecs);
        lastMsecs = msecs;
    }
    return last;
}
