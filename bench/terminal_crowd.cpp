/*
 * Keeps the crowd's terminals in a vector that is sized in the constructor and never resized, so
 * each epoll registration can carry a pointer to its Terminal. open and close keep the fd and the
 * epoll set in step. waitEvents hands readiness to drain and closes a terminal whose peer hung up.
 * The connect, type and soak loops all drive the same epoll instance, and each one ends on a
 * timeout or a duration.
 */
#include "terminal_crowd.h"

#include "load_sockets.h"

#include <algorithm>
#include <cerrno>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Load {

TerminalCrowd::TerminalCrowd(int site, int count, uint16_t port)
    : m_site(site), m_port(port), m_poll(::epoll_create1(0)),
      m_terminals(static_cast<size_t>(count))
{
    for (int i = 0; i < count; ++i)
        m_terminals[size_t(i)].address = siteAddress(site, i + 1);
}

TerminalCrowd::~TerminalCrowd()
{
    closeAll();
    ::close(m_poll);
}

void TerminalCrowd::open(Terminal &t)
{
    // Reopening reuses the Terminal; clearing its buffers and greeting flag makes a reconnect wait
    // for a fresh greeting, and old send times cannot be matched to new echoes.
    t.fd = connectFrom(t.address, m_port);
    t.received.clear();
    t.keysOut.clear();
    t.greeted = false;
    if (t.fd < 0)
        return;
    epoll_event event{};
    // EPOLLRDHUP wakes the loop when the peer closes, so drain sees recv return 0 and the terminal
    // is closed.
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.ptr = &t;
    ::epoll_ctl(m_poll, EPOLL_CTL_ADD, t.fd, &event);
}

void TerminalCrowd::close(Terminal &t)
{
    if (t.fd < 0)
        return;
    ::epoll_ctl(m_poll, EPOLL_CTL_DEL, t.fd, nullptr);
    ::close(t.fd);
    // An fd of -1 marks the terminal as off for every other method.
    t.fd = -1;
}

void TerminalCrowd::closeAll()
{
    for (Terminal &t : m_terminals)
        close(t);
}

bool TerminalCrowd::drain(Terminal &t)
{
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::recv(t.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        // recv returning 0 means an orderly close. EAGAIN means all available data has been read
        // and the terminal stays open. Any other error also counts as closed.
        if (n == 0)
            return false;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        // Bytes are kept only until the first CRLF has arrived; later reads are thrown away.
        if (!t.greeted) {
            t.received.append(buffer, size_t(n));
            t.greeted = t.received.find("\r\n") != std::string::npos;
        }
        // After the greeting everything is echo, read and let go.
    }
}

void TerminalCrowd::waitEvents(int timeoutMs)
{
    epoll_event ready[512];
    // At most 512 events are taken per call; with level-triggered epoll, further ready terminals
    // are reported again on the next call.
    const int n = ::epoll_wait(m_poll, ready, 512, timeoutMs);
    for (int i = 0; i < n; ++i) {
        auto *t = static_cast<Terminal *>(ready[i].data.ptr);
        if (!drain(*t))
            close(*t);
    }
}

double TerminalCrowd::connectAllAndAwaitGreeting(double timeoutMs, int &greeted)
{
    const double start = nowMs();
    for (Terminal &t : m_terminals)
        open(t);
    double last = start;
    greeted = 0;
    while (nowMs() - start < timeoutMs) {
        waitEvents(5);
        // last moves only when the count rises, so the result is when the final greeting arrived,
        // even if the loop then runs on to the timeout; for example, 250 greeted by 400 ms and no
        // more gives 400.
        const int now = int(std::count_if(m_terminals.begin(), m_terminals.end(),
                                          [](const Terminal &t) { return t.greeted; }));
        if (now > greeted) {
            greeted = now;
            last = nowMs();
        }
        if (greeted == int(m_terminals.size()))
            break;
    }
    return last - start;
}

int TerminalCrowd::connectAll(double timeoutMs)
{
    for (Terminal &t : m_terminals) {
        open(t);
        t.greeted = true; // nothing to wait for: every byte is an echo
    }
    const double start = nowMs();
    int up = 0;
    while (nowMs() - start < timeoutMs) {
        waitEvents(5);
        up = int(std::count_if(m_terminals.begin(), m_terminals.end(),
                               [](const Terminal &t) { return t.fd >= 0 && connected(t.fd); }));
        if (up == int(m_terminals.size()))
            break;
    }
    return up;
}

void TerminalCrowd::type(double keysPerSecond, double seconds, Typing &typing)
{
    std::vector<double> &rtts = typing.rtts;
    size_t &sent = typing.sent;
    // For example, 50 keys/s gives a 20 ms period; with 254 terminals the first keys start about
    // 0.08 ms apart.
    const double period = 1000.0 / keysPerSecond;
    const double start = nowMs();
    const size_t count = m_terminals.size();
    std::vector<double> nextKey(count);
    // Spread over the period so the keys do not all arrive together.
    for (size_t i = 0; i < count; ++i)
        nextKey[i] = start + period * double(i) / double(count);
    epoll_event ready[512];
    const double end = start + seconds * 1000.0;
    // Echoes still out when typing stops get one more second.
    while (nowMs() < end + 1000.0) {
        const double now = nowMs();
        if (now < end) {
            for (size_t i = 0; i < count; ++i) {
                Terminal &t = m_terminals[i];
                if (t.fd < 0 || now < nextKey[i])
                    continue;
                const char key = char('a' + sent % 26);
                // A failed send is not retried, but nextKey still advances, so the rate is kept
                // and that key is not counted as sent.
                if (::send(t.fd, &key, 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1) {
                    t.keysOut.push_back(nowMs());
                    ++sent;
                }
                nextKey[i] += period;
            }
        }
        const int n = ::epoll_wait(m_poll, ready, 512, 1);
        const double arrived = nowMs();
        for (int k = 0; k < n; ++k) {
            auto *t = static_cast<Terminal *>(ready[k].data.ptr);
            char buffer[4096];
            const ssize_t got = ::recv(t->fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got <= 0) {
                if (got == 0)
                    close(*t);
                continue;
            }
            // Each echoed byte settles the oldest waiting key in order, all stamped with one
            // arrival time; bytes with no key waiting are ignored. At most 4096 bytes are read per
            // event, and the rest arrives on a later wait.
            for (ssize_t b = 0; b < got && !t->keysOut.empty(); ++b) {
                rtts.push_back(arrived - t->keysOut.front());
                t->keysOut.erase(t->keysOut.begin());
            }
        }
        // Keys still waiting when the loop ends stay in keysOut, so a later call on this crowd can
        // still match their echoes.
        if (now >= end && std::all_of(m_terminals.begin(), m_terminals.end(),
                                      [](const Terminal &t) { return t.keysOut.empty(); }))
            break;
    }
}

Percentiles Typing::percentiles() const
{
    Percentiles result;
    result.samples = rtts.size();
    // For example, 1000 keys sent and 998 timed gives 2 lost.
    result.lost = sent - rtts.size();
    if (rtts.empty())
        return result;
    std::vector<double> sorted = rtts;
    std::sort(sorted.begin(), sorted.end());
    result.p50 = sorted[sorted.size() / 2];
    // The p50 index is size/2 (the upper middle). The p99 index is size*99/100, capped at the last
    // element; for example, 250 samples give index 247.
    result.p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    return result;
}

void TerminalCrowd::soak(double seconds, std::mt19937 &random)
{
    const double start = nowMs();
    std::uniform_int_distribution<size_t> pick(0, m_terminals.size() - 1);
    std::uniform_int_distribution<int> action(0, 99);
    std::uniform_int_distribution<int> burst(1, 24);
    // The turns keep to the clock: a loop that took a turn whenever echoes
    // woke it would load a program that answers fast harder than a slow one.
    constexpr double kTurnMs = 10;
    double nextTurn = start;
    while (nowMs() - start < seconds * 1000.0) {
        const double now = nowMs();
        if (now < nextTurn) {
            // Waiting in waitEvents rather than sleeping keeps echoes drained and closes noticed
            // between turns.
            waitEvents(std::max(1, int(nextTurn - now)));
            continue;
        }
        nextTurn += kTurnMs;
        // Five terminals act every 10 ms, each about twice a second: one that
        // is off comes back within a few seconds, one that is on stays for
        // about a minute and types a burst of keys at every turn.
        for (int k = 0; k < 5; ++k) {
            Terminal &t = m_terminals[pick(random)];
            // A roll below 20 reopens an off terminal, and a roll of 0 closes an on one. Otherwise
            // a greeted terminal types; a roll of 1 to 4 sends the escape sequence instead of the
            // burst.
            const int roll = action(random);
            if (t.fd < 0) {
                if (roll < 20)
                    open(t);
            } else if (roll < 1) {
                close(t);
            } else if (t.greeted) {
                std::string keys;
                for (int b = burst(random); b > 0; --b)
                    keys.push_back(char(' ' + action(random) % 90));
                if (roll < 5)
                    keys = "\x1b[A"; // a key that is named before the echo
                (void)::send(t.fd, keys.data(), keys.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            }
        }
    }
}

int TerminalCrowd::liveConnections()
{
    // Fifty waits of up to 2 ms each let pending hang-ups reach drain and be closed before
    // counting.
    for (int i = 0; i < 50; ++i)
        waitEvents(2);
    return int(std::count_if(m_terminals.begin(), m_terminals.end(),
                             [](const Terminal &t) { return t.fd >= 0 && connected(t.fd); }));
}

} // namespace Load
