#include "platform/icmp_echo.h"

#include "platform/ipv4_text.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The status poll and the configuration window each wait for one echo at a
// time; the sweep and the ping series have threads of their own. Four leave
// room for both and for a worker still on its way back to the pool: allowed
// 32, the pool started a new thread whenever the last worker was not idle
// yet, and in a ten-minute soak had two dozen, each with its stack, event
// dispatcher and malloc arena.
constexpr int kPoolThreads = 4;
// The largest payload one IPv4 datagram carries behind the ICMP header.
constexpr int kMaxPayload = 65535 - 20 - 8;
constexpr int kIcmpHeaderSize = 8;
// An IPv4 header with every option; raw sockets hand it over before the ICMP.
constexpr size_t kMaxIpHeaderSize = 60;
// ICMP_FILTER, the raw ICMP socket option that drops unwanted message types
// in the kernel (<linux/icmp.h>, which clashes with <netinet/ip_icmp.h>).
constexpr int kIcmpFilterOption = 1;

// One sequence for every echo of the process, so concurrent echoes never
// mistake each other's replies.
std::atomic<quint16> g_nextSequence{1};

class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    [[nodiscard]] int fd() const { return m_fd; }

private:
    int m_fd;
};

int openSocket(SystemIcmpEcho::SocketKind kind)
{
    const int type = kind == SystemIcmpEcho::SocketKind::Raw ? SOCK_RAW : SOCK_DGRAM;
    return ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
}

QString kindName(SystemIcmpEcho::SocketKind kind)
{
    return kind == SystemIcmpEcho::SocketKind::Raw ? QStringLiteral("socket ICMP bruto")
                                                   : QStringLiteral("socket de ping");
}

quint16 internetChecksum(const std::vector<unsigned char> &data)
{
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    if (data.size() % 2 != 0)
        sum += quint32(data.back()) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

std::vector<unsigned char> echoRequestPacket(quint16 identifier, quint16 sequence, int dataSize)
{
    std::vector<unsigned char> packet(kIcmpHeaderSize + size_t(dataSize));
    packet[0] = ICMP_ECHO;
    packet[1] = 0;
    packet[4] = identifier >> 8;
    packet[5] = identifier & 0xFF;
    packet[6] = sequence >> 8;
    packet[7] = sequence & 0xFF;
    for (int i = 0; i < dataSize; ++i)
        packet[kIcmpHeaderSize + size_t(i)] = static_cast<unsigned char>('a' + i % 23);
    const quint16 sum = internetChecksum(packet);
    packet[2] = sum >> 8;
    packet[3] = sum & 0xFF;
    return packet;
}

int elapsedMs(SteadyClock::time_point since)
{
    return int(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - since).count());
}

EchoReply noAnswer(int elapsed, const QString &error = {})
{
    return {EchoReply::Outcome::NoAnswer, elapsed, error};
}

// Whether a received datagram is the reply to our request. A raw socket hands
// over the IP header and every echo reply the host receives; a datagram ping
// socket only the ICMP part of its own replies, with the identifier rewritten
// by the kernel.
bool isOurReply(const unsigned char *data, ssize_t size, SystemIcmpEcho::SocketKind kind,
                quint16 identifier, quint16 sequence)
{
    const unsigned char *icmp = data;
    if (kind == SystemIcmpEcho::SocketKind::Raw) {
        if (size < 20)
            return false;
        const ssize_t headerSize = (data[0] & 0x0F) * 4;
        if (headerSize < 20 || size < headerSize + kIcmpHeaderSize)
            return false;
        icmp += headerSize;
        size -= headerSize;
    }
    if (size < kIcmpHeaderSize || icmp[0] != ICMP_ECHOREPLY || icmp[1] != 0)
        return false;
    const quint16 replySequence = quint16(icmp[6] << 8 | icmp[7]);
    const quint16 replyIdentifier = quint16(icmp[4] << 8 | icmp[5]);
    return replySequence == sequence &&
           (kind != SystemIcmpEcho::SocketKind::Raw || replyIdentifier == identifier);
}

// Hands the replies of one context over in the order they were asked for.
// Lives as a child of the context, so it goes when the context goes.
class ReplyOrder final : public QObject
{
    Q_OBJECT

public:
    static ReplyOrder *of(QObject *context)
    {
        static const QString name = QStringLiteral("icmpReplyOrder");
        auto *order = context->findChild<ReplyOrder *>(name, Qt::FindDirectChildrenOnly);
        if (order == nullptr) {
            order = new ReplyOrder(context);
            order->setObjectName(name);
        }
        return order;
    }

    quint64 take() { return m_nextTicket++; }

    void deliver(quint64 ticket, const EchoReply &reply, IcmpEcho::Done done)
    {
        m_ready.emplace(ticket, Pending{reply, std::move(done)});
        // A callback may destroy the context and with it this object.
        const QPointer<ReplyOrder> alive(this);
        while (alive && !m_ready.empty() && m_ready.begin()->first == m_nextToDeliver) {
            auto node = m_ready.extract(m_ready.begin());
            ++m_nextToDeliver;
            node.mapped().done(node.mapped().reply);
        }
    }

private:
    explicit ReplyOrder(QObject *parent) : QObject(parent) {}

    struct Pending
    {
        EchoReply reply;
        IcmpEcho::Done done;
    };
    quint64 m_nextTicket = 0;
    quint64 m_nextToDeliver = 0;
    std::map<quint64, Pending> m_ready;
};

// The echo workers yield to the UI thread. An echo is mostly a wait, but the
// worker that wakes for each reply took the CPU from the UI thread in the
// middle of a status poll, and the keys of a whole site typing queued behind
// it. A nice value of 10 still leaves the workers a share under any load, far
// within an echo's time-out.
constexpr int kWorkerNice = 10;

void yieldToTheUiThread()
{
    // Linux gives each thread a nice value of its own; once per worker.
    static thread_local const bool lowered = ::setpriority(PRIO_PROCESS, 0, kWorkerNice) == 0;
    (void)lowered;
}

} // namespace

SystemIcmpEcho::SystemIcmpEcho() : SystemIcmpEcho({SocketKind::Raw, SocketKind::Datagram}) {}

SystemIcmpEcho::SystemIcmpEcho(const QList<SocketKind> &kindsToTry)
    : m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(kPoolThreads);
    QStringList failures;
    for (const SocketKind kind : kindsToTry) {
        const Socket probe(openSocket(kind));
        if (probe.fd() >= 0) {
            m_kind = kind;
            return;
        }
        failures << kindName(kind) + QStringLiteral(": ") + qt_error_string(errno);
    }
    m_unavailable =
        QStringLiteral("Eco ICMP indisponível (%1). Execute como root, dê CAP_NET_RAW ao "
                       "programa ou inclua o grupo do usuário em net.ipv4.ping_group_range.")
            .arg(failures.join(QStringLiteral("; ")));
}

SystemIcmpEcho::~SystemIcmpEcho()
{
    m_pool->waitForDone();
}

QString SystemIcmpEcho::unavailableReason() const
{
    return m_unavailable;
}

EchoReply SystemIcmpEcho::echo(const EchoRequest &request)
{
    if (!m_unavailable.isEmpty())
        return {EchoReply::Outcome::Unavailable, 0, m_unavailable};

    sockaddr_in target = {};
    target.sin_family = AF_INET;
    // Blanks around an address change nothing about it; anything else not
    // plainly an address is refused.
    const std::optional<quint32> address = parseIpv4(request.address.trimmed());
    if (!address)
        return noAnswer(0, QStringLiteral("Endereço IP inválido: \"%1\"").arg(request.address));
    target.sin_addr.s_addr = htonl(*address);

    const Socket socket(openSocket(m_kind));
    if (socket.fd() < 0)
        return {EchoReply::Outcome::Unavailable, 0,
                kindName(m_kind) + QStringLiteral(": ") + qt_error_string(errno)};

    const int ttl = std::clamp(request.ttl, 1, 255);
    setsockopt(socket.fd(), IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    if (m_kind == SocketKind::Raw) {
        const quint32 allowOnlyEchoReplies = ~(quint32(1) << ICMP_ECHOREPLY);
        setsockopt(socket.fd(), SOL_RAW, kIcmpFilterOption, &allowOnlyEchoReplies,
                   sizeof allowOnlyEchoReplies);
    }

    const quint16 identifier = quint16(::getpid());
    const quint16 sequence = g_nextSequence.fetch_add(1);
    const std::vector<unsigned char> packet =
        echoRequestPacket(identifier, sequence, std::clamp(request.dataSize, 0, kMaxPayload));

    const auto start = SteadyClock::now();
    const auto deadline = start + std::chrono::milliseconds(std::max(0, request.timeoutMs));
    if (::sendto(socket.fd(), packet.data(), packet.size(), 0,
                 reinterpret_cast<const sockaddr *>(&target), sizeof target) < 0)
        return noAnswer(elapsedMs(start), qt_error_string(errno));

    // Room for our own reply, which repeats our payload; anything longer is
    // someone else's and is cut short, which changes nothing since only the
    // headers are looked at. A 64 KiB buffer for every echo, zeroed, kept
    // that much of every worker thread's malloc arena in memory for good.
    std::vector<unsigned char> buffer(kMaxIpHeaderSize + packet.size());
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (left.count() <= 0)
            return noAnswer(elapsedMs(start));
        pollfd waiting = {socket.fd(), POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(left.count()));
        if (ready < 0 && errno != EINTR)
            return noAnswer(elapsedMs(start), qt_error_string(errno));
        if (ready <= 0)
            continue;

        sockaddr_in from = {};
        socklen_t fromSize = sizeof from;
        const ssize_t received = ::recvfrom(socket.fd(), buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (received < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            // The kernel's own verdict on this echo (host unreachable...).
            return noAnswer(elapsedMs(start), qt_error_string(errno));
        }
        if (from.sin_addr.s_addr == target.sin_addr.s_addr &&
            isOurReply(buffer.data(), received, m_kind, identifier, sequence))
            return {EchoReply::Outcome::Answered, elapsedMs(start), {}};
    }
}

void SystemIcmpEcho::echoAsync(const EchoRequest &request, QObject *context, Done done)
{
    if (context == nullptr)
        return;

    // The order keeper lives on the context's thread and may only be touched
    // there; a request made from another thread is delivered as it comes.
    const bool ordered = QThread::currentThread() == context->thread();
    QPointer<ReplyOrder> order;
    quint64 ticket = 0;
    if (ordered) {
        order = ReplyOrder::of(context);
        ticket = order->take();
    }

    // The worker posts to a relay of its own rather than to the context, which
    // may be destroyed while the echo runs; the relay is only ever deleted on
    // the context's thread, after the delivery.
    auto *relay = new QObject;
    if (relay->thread() != context->thread())
        relay->moveToThread(context->thread());
    const QPointer<QObject> guard(context);

    m_pool->start(
        [this, request, relay, guard, ordered, order, ticket, done = std::move(done)]() mutable {
            yieldToTheUiThread();
            const EchoReply reply = echo(request);
            QMetaObject::invokeMethod(
                relay,
                [relay, guard, ordered, order, ticket, reply, done = std::move(done)]() mutable {
                    relay->deleteLater();
                    if (ordered) {
                        if (order)
                            order->deliver(ticket, reply, std::move(done));
                    } else if (guard) {
                        done(reply);
                    }
                },
                Qt::QueuedConnection);
        });
}

#include "icmp_echo.moc"
