#pragma once
// The protocol-mode print queue as a state machine: one character per frame,
// the next one only after the terminal's printer has acknowledged the last,
// and the whole queue given up when nothing has been acknowledged for more
// than nine seconds, whether the terminal refuses characters or says nothing.

#include <QByteArray>
#include <QString>
#include <QTime>

namespace PrintQueue {

inline constexpr int kTickMs = 10;       // the peripheral timer while printing
inline constexpr int kIdleTickMs = 1000; // its interval once the queue ends
inline constexpr int kAckLimitMs = 9000; // longest wait since the last acknowledgement

// The queue's part of the read handler's state.
struct State
{
    QByteArray &pending; // characters still to print
    bool &replyAwaited;  // a frame is out and unanswered
    QTime &ackTime;      // print start or last acknowledgement
};

struct Step
{
    enum class Kind
    {
        Finished, // nothing left: stop the timer
        Waiting,  // a reply is awaited: tick again
        Sent,     // send the frame for `character`, tick again
        TimedOut, // the queue was abandoned: show `timeoutLine`, tick again
    };
    Kind kind = Kind::Finished;
    char character = 0;
    // Sent and TimedOut together: a refused character is offered once more
    // on the tick that gives up, as the terminal may still take it.
    bool sentBeforeTimeout = false;
    QString timeoutLine;
};

// Starts a print of the given text.
void start(State state, const QByteArray &text, const QTime &now);
// One tick of the timer.
[[nodiscard]] Step step(State state, const QTime &now);
// "Timeout> hh:mm:ss:zzz - hh:mm:ss:zzz - Falha na escrita..."
[[nodiscard]] QString timeoutLine(const QTime &ackTime, const QTime &now);
// Milliseconds from one time of day to a later one, across midnight.
[[nodiscard]] int elapsedMs(const QTime &from, const QTime &to);

} // namespace PrintQueue
