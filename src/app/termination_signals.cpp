/*
 * Uses the self-pipe method over a Unix socket pair. The signal handler writes one byte to one
 * end; a QSocketNotifier on the other end wakes the event loop, which reads the byte and runs the
 * callback. The pair is a single global, so only the first live instance installs handlers, and
 * later ones stay inactive while it lives.
 */
#include "app/termination_signals.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler may only write to a descriptor; the event loop reads the other end.
int g_pipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    // write is allowed inside a signal handler; its result is ignored because nothing useful can
    // be done about a failure there.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject *parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    // A pair already open means another instance owns the signals; that case, like a failed
    // socketpair, leaves this one inactive with no notifier.
    if (g_pipe[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Each activation consumes one byte before the callback runs.
        [[maybe_unused]] const ssize_t got = ::read(g_pipe[1], &byte, 1);
        if (m_onSignal)
            m_onSignal();
    });
    for (const int signal : kSignals)
        setHandler(signal, onTerminationSignal);
}

TerminationSignals::~TerminationSignals()
{
    // An inactive instance never touched the handlers or the pair, so there is nothing to undo.
    if (!m_notifier)
        return;
    // The default handlers return before the pair is closed, so no handler can write to a closed
    // descriptor.
    for (const int signal : kSignals)
        setHandler(signal, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    // Resetting to -1 lets a later instance create the pair and own the signals again.
    g_pipe[0] = g_pipe[1] = -1;
}

void CloseOnTerminationSignals(QWidget &window)
{
    // Parented to window, so it lives as long as the window; the QPointer makes the close a no-op
    // if the window is already gone.
    new TerminationSignals(
        [target = QPointer<QWidget>(&window)] {
            if (target)
                target->close();
        },
        &window);
}
