/*
 * Queues the descriptors QTcpServer accepts until takeAccepted collects them, and closes any still
 * uncollected on destruction.
 */
#include "platform/terminal_listener.h"

#include <unistd.h>

TerminalListener::~TerminalListener()
{
    for (const qintptr descriptor : std::as_const(m_accepted))
        ::close(int(descriptor));
}

QList<qintptr> TerminalListener::takeAccepted()
{
    return std::exchange(m_accepted, {});
}

void TerminalListener::incomingConnection(qintptr descriptor)
{
    m_accepted.append(descriptor);
}
