/*
 * Keeps one epoll instance holding every watched descriptor, each registered under a token, and a
 * QSocketNotifier on the epoll descriptor that calls handleReady when any of them is ready.
 * handleReady collects up to kBatch events without blocking and dispatches them by token through
 * m_entries, so once remove has erased an entry, a late event for it reaches no client. If
 * epoll_create1 fails, add returns 0 for every descriptor.
 */
#include "platform/readiness_watch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/epoll.h>
#include <unistd.h>

namespace {

epoll_event eventFor(quint64 token, bool writeWanted)
{
    epoll_event event{};
    // Reading is always watched and writing only on request; the token, not the descriptor,
    // identifies the entry when the event comes back.
    event.events = EPOLLIN | (writeWanted ? EPOLLOUT : 0u);
    event.data.u64 = token;
    return event;
}

} // namespace

ReadinessWatch::ReadinessWatch(QObject *parent) : QObject(parent)
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (m_epoll < 0)
        return;
    // The epoll descriptor reads as ready whenever any watched descriptor is, which is what the
    // notifier reports.
    m_notifier = new QSocketNotifier(m_epoll, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ReadinessWatch::handleReady);
}

ReadinessWatch::~ReadinessWatch()
{
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    if (m_epoll >= 0)
        ::close(m_epoll);
}

quint64 ReadinessWatch::add(int descriptor, Client &client)
{
    if (m_epoll < 0 || descriptor < 0)
        return 0;
    // Tokens start at 1, so 0 is free to mean failure.
    const quint64 token = ++m_lastToken;
    epoll_event event = eventFor(token, false);
    // A descriptor the kernel refuses, such as one already registered, is not stored and gets 0.
    if (::epoll_ctl(m_epoll, EPOLL_CTL_ADD, descriptor, &event) != 0)
        return 0;
    m_entries.insert(token, Entry{descriptor, &client, false});
    return token;
}

void ReadinessWatch::setWriteWanted(quint64 token, bool wanted)
{
    const auto it = m_entries.find(token);
    // An unknown token or an unchanged wish makes no system call.
    if (it == m_entries.end() || it->writeWanted == wanted)
        return;
    it->writeWanted = wanted;
    epoll_event event = eventFor(token, wanted);
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, it->descriptor, &event);
}

void ReadinessWatch::remove(quint64 token)
{
    const auto it = m_entries.find(token);
    if (it == m_entries.end())
        return;
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, it->descriptor, nullptr);
    m_entries.erase(it);
}

void ReadinessWatch::handleReady()
{
    epoll_event events[kBatch];
    int count = 0;
    do {
        // A zero timeout takes only what is ready now and never blocks the event loop; an
        // interrupted call is retried, and any other failure leaves count negative so nothing is
        // handled.
        count = ::epoll_wait(m_epoll, events, kBatch, 0);
    } while (count < 0 && errno == EINTR);
    for (int i = 0; i < count; ++i) {
        // Events are dispatched by the token stored at registration.
        const quint64 token = events[i].data.u64;
        const uint32_t ready = events[i].events;
        // Each step looks the entry up again: handling one may have removed it.
        auto entry = [this, token]() -> Client * {
            const auto it = m_entries.constFind(token);
            return it == m_entries.cend() ? nullptr : it->client;
        };
        if (ready & EPOLLIN) {
            if (Client *client = entry())
                client->readyToRead();
        }
        if (ready & EPOLLOUT) {
            if (Client *client = entry())
                client->readyToWrite();
        }
        // A hang-up with bytes still unread is reported once they are read:
        // the read that finds the end says so.
        if ((ready & (EPOLLHUP | EPOLLERR)) && !(ready & EPOLLIN)) {
            if (Client *client = entry())
                client->hungUp();
        }
    }
}
