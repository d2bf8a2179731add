/*
 * Runs the protocol-mode print queue over references into the caller's state. start loads the text
 * and stamps ackTime, and each tick calls step, which finishes on an empty queue, waits while a
 * frame is unanswered, or offers the first pending character. A waiting or sending tick more than
 * kAckLimitMs after ackTime, or with no valid ackTime, empties the queue and returns a timeout
 * line.
 */
#include "peripherals/print_queue.h"

#include "platform/delphi_format.h"

namespace PrintQueue {

namespace {
constexpr int kDayMs = 24 * 60 * 60 * 1000;
const QString kStamp = QStringLiteral("hh:mm:ss:zzz");

QString stamp(const QTime &time)
{
    // FormatDateTime takes a date-time, so the time is joined to a fixed date; the pattern shows
    // only the time fields.
    return FormatDateTime(kStamp, QDateTime(QDate(2000, 1, 1), time));
}

bool overdue(const State &state, const QTime &now)
{
    return !state.ackTime.isValid() || elapsedMs(state.ackTime, now) > kAckLimitMs;
}

Step abandon(State state, const QTime &now, Step step)
{
    state.pending.clear();
    state.replyAwaited = false;
    step.kind = Step::Kind::TimedOut;
    step.timeoutLine = timeoutLine(state.ackTime, now);
    return step;
}
} // namespace

void start(State state, const QByteArray &text, const QTime &now)
{
    state.pending = text;
    state.replyAwaited = false;
    state.ackTime = now;
}

Step step(State state, const QTime &now)
{
    Step result;
    if (state.pending.isEmpty()) {
        state.replyAwaited = false;
        return result;
    }
    if (state.replyAwaited) {
        // A terminal that never answers must not hold the queue forever.
        if (overdue(state, now))
            return abandon(state, now, result);
        result.kind = Step::Kind::Waiting;
        return result;
    }
    result.kind = Step::Kind::Sent;
    // The character stays at the front of pending; step only reads it, so the same byte is offered
    // again until pending changes.
    result.character = state.pending.at(0);
    state.replyAwaited = true;
    if (overdue(state, now)) {
        result.sentBeforeTimeout = true;
        return abandon(state, now, result);
    }
    return result;
}

QString timeoutLine(const QTime &ackTime, const QTime &now)
{
    return QStringLiteral("Timeout> ") + stamp(ackTime) + QStringLiteral(" - ") + stamp(now) +
           QStringLiteral(" - Falha na escrita...");
}

int elapsedMs(const QTime &from, const QTime &to)
{
    // Example: from 23:59:59.000 to 00:00:01.000, msecsTo gives -86398000, and adding kDayMs gives
    // 2000.
    const int ms = from.msecsTo(to);
    return ms < 0 ? ms + kDayMs : ms;
}

} // namespace PrintQueue
