#pragma once
// A stand-in for the product's terminal server in simulator tests: listens on
// 127.0.0.1, greets each terminal's display with its own address as the server
// does (ESC[H ESC[J address CR LF suffix, or in protocol mode STX L ETX STX D
// address ETX), and keeps what each connection sends.

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class GreetingServer : public QObject
{
public:
    struct Peer
    {
        QPointer<QTcpSocket> socket;
        QString address;
        QByteArray received;
    };

    explicit GreetingServer(QByteArray suffix = "AABBCCDDEEFF", bool protocol = false)
        : m_suffix(std::move(suffix))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this, protocol] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                const int index = int(m_peers.size());
                m_peers.append(Peer{s, s->peerAddress().toString(), {}});
                connect(s, &QTcpSocket::readyRead, this,
                        [this, s, index] { m_peers[index].received += s->readAll(); });
                const QByteArray address = s->peerAddress().toString().toLatin1();
                if (protocol)
                    s->write("\x02L\x03\x02"
                             "D" +
                             address + "\x03");
                else
                    s->write("\x1b[H\x1b[J" + address + "\r\n" + m_suffix);
            }
        });
    }

    bool listen(quint16 port = 0) { return m_server.listen(QHostAddress::LocalHost, port); }
    void close() { m_server.close(); }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    [[nodiscard]] const QList<Peer> &peers() const { return m_peers; }
    [[nodiscard]] int openCount() const
    {
        int n = 0;
        for (const Peer &p : m_peers) {
            if (p.socket && p.socket->state() == QAbstractSocket::ConnectedState)
                ++n;
        }
        return n;
    }
    // What every connection from address sent, oldest first.
    [[nodiscard]] QByteArray receivedFrom(const QString &address) const
    {
        QByteArray all;
        for (const Peer &p : m_peers) {
            if (p.address == address)
                all += p.received;
        }
        return all;
    }
    [[nodiscard]] QByteArray receivedFromAll() const
    {
        QByteArray all;
        for (const Peer &p : m_peers)
            all += p.received;
        return all;
    }

private:
    QTcpServer m_server;
    QList<Peer> m_peers;
    QByteArray m_suffix;
};
