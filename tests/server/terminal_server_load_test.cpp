// The server under a whole site of terminals and under hostile ones, over real
// loopback sockets: every terminal of a site that connects at the same moment
// is greeted, a flood is read in bounded chunks and echoed one write per
// chunk, and a terminal that sends without reading is dropped, saying why.

#include "server/connection_list.h"
#include "server_fixture.h"

#include <QSignalSpy>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Col = StatusGridModel::Column;

// A plain socket from a chosen loopback source, non-blocking: it connects
// without the event loop running, as a powered-up terminal does, and never
// reads unless told.
class RawTerminal
{
public:
    explicit RawTerminal(const QByteArray &source, int receiveBuffer = 0)
        : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        if (m_fd < 0)
            return;
        if (receiveBuffer > 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.constData(), &local.sin_addr);
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0;
    }
    ~RawTerminal()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawTerminal(const RawTerminal &) = delete;
    RawTerminal &operator=(const RawTerminal &) = delete;

    bool connectTo(quint16 port)
    {
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int rc = ::connect(m_fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote);
        return m_bound && (rc == 0 || errno == EINPROGRESS);
    }
    // Whatever has arrived, without waiting.
    const QByteArray &received()
    {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            m_received.append(buffer, n);
        return m_received;
    }
    // Sends what the socket takes now; the number of bytes taken.
    qsizetype sendSome(const QByteArray &bytes)
    {
        const ssize_t n = ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_DONTWAIT);
        return n > 0 ? n : 0;
    }

private:
    int m_fd;
    bool m_bound = false;
    QByteArray m_received;
};

class TerminalServerLoadTest : public ServerFixture
{
};

TEST_F(TerminalServerLoadTest, ASiteOfTerminalsConnectingAtOnceIsGreetedWhole)
{
    constexpr int kSite = 254;
    std::vector<std::unique_ptr<RawTerminal>> site;
    // Every connect is made before the server's loop runs once: all of them
    // wait in the listen queue together.
    for (int i = 1; i <= kSite; ++i) {
        site.push_back(
            std::make_unique<RawTerminal>(QByteArray("127.0.1.") + QByteArray::number(i)));
        ASSERT_TRUE(site.back()->connectTo(server->listeningPort())) << i;
    }
    const auto greeted = [&] {
        return std::count_if(site.begin(), site.end(),
                             [](auto &t) { return t->received().contains("\x1b[H\x1b[J"); });
    };
    EXPECT_TRUE(waitUntil([&] { return greeted() == kSite; }, 30000))
        << greeted() << " of " << kSite << " greeted";
    for (int i = 1; i <= kSite; ++i) {
        const QByteArray address = "127.0.1." + QByteArray::number(i);
        EXPECT_TRUE(site[i - 1]->received().contains("\x1b[H\x1b[J" + address + "\r\n"));
    }
    EXPECT_EQ(server->connections().size(), kSite);
    EXPECT_EQ(server->grid().rowCount(), kSite);
}

TEST_F(TerminalServerLoadTest, ADisconnectionRebuildsTheGridWithOneNoticeToItsViews)
{
    for (int i = 1; i <= 20; ++i)
        connectTerminal(QStringLiteral("127.0.2.%1").arg(i));
    QSignalSpy resets(&server->grid(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&server->grid(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&server->grid(), &QAbstractItemModel::dataChanged);
    clients.front()->disconnect();
    ASSERT_TRUE(waitUntil([&] { return server->connections().size() == 19; }));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(server->grid().rowCount(), 19);
    for (int i = 2; i <= 20; ++i)
        EXPECT_EQ(server->grid().cell(i - 2, Col::Ip), QStringLiteral("127.0.2.%1").arg(i));
}

TEST_F(TerminalServerLoadTest, FloodOfEscIsReadInBoundedChunksAndFullyEchoed)
{
    LoopbackClient &terminal = connectTerminal();
    const qsizetype flood = 256 * 1024;
    const int readsBefore = reads;
    terminal.send(QByteArray(flood, '\x1b'));
    // Every ESC clears the display; nothing is lost or added.
    const QByteArray clear("\x1b[H\x1b[J");
    ASSERT_TRUE(
        waitUntil([&] { return terminal.received().size() >= flood * clear.size(); }, 30000))
        << terminal.received().size();
    EXPECT_EQ(terminal.received(), clear.repeated(flood));
    EXPECT_LE(largestRead, 64 * 1024) << "one read hands over at most 64 KiB";
    EXPECT_GE(reads - readsBefore, 4);
}

TEST_F(TerminalServerLoadTest, PortCommandInAFloodIsSentBackWholeOnce)
{
    LoopbackClient &terminal = connectTerminal();
    const QByteArray chunk = "ab" + QByteArray(1000, '\x1b') + "\x1b[?24h" + "cd";
    const QByteArray echo = echoOf(terminal, chunk);
    EXPECT_EQ(echo, "ab" + chunk);
}

TEST_F(TerminalServerLoadTest, TerminalThatNeverReadsIsDroppedWithAMemoLine)
{
    const QString ip = QStringLiteral("127.0.0.9");
    RawTerminal terminal("127.0.0.9", 4096);
    ASSERT_TRUE(terminal.connectTo(server->listeningPort()));
    ASSERT_TRUE(waitUntil([&] { return server->FindConnection(ip) >= 0; }));

    const QByteArray piece(64 * 1024, 'k');
    qsizetype sent = 0;
    const qsizetype limit = 64 * 1024 * 1024; // bounded: far past what the drop needs
    waitUntil(
        [&] {
            if (server->FindConnection(ip) < 0 || sent >= limit)
                return true;
            sent += terminal.sendSome(piece);
            return false;
        },
        60000);
    EXPECT_LT(server->FindConnection(ip), 0) << sent << " bytes sent and still connected";
    const QString reason = ConnectionList::unsentOutputLine(ip, 0).section(QLatin1Char(','), 0, 0);
    const bool said = std::any_of(view.memo.begin(), view.memo.end(), [&](const QString &line) {
        return line.startsWith(reason) && line.endsWith(QStringLiteral("não lidos pelo terminal"));
    });
    EXPECT_TRUE(said) << view.memo.join(QLatin1Char('\n')).left(2000).toStdString();
    EXPECT_EQ(server->grid().FindGridRow(ip), -1);
}

TEST(UnsentOutputLine, NamesTheTerminalAndTheBytes)
{
    EXPECT_EQ(ConnectionList::unsentOutputLine(QStringLiteral("127.0.0.9"), 1048577),
              QStringLiteral("IP 127.0.0.9: desconectado, 1048577 bytes não lidos pelo terminal"));
}

} // namespace
