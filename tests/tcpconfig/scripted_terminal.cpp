/*
 * Plays the terminal's side of a port 23 connection for one test. The server accepts the window's
 * socket, logs each chunk it sends with its arrival time, and answers whole or in pieces. The
 * waits poll through waitUntil.
 */
#include "scripted_terminal.h"

#include "harness/loopback_client.h"
#include "harness/pump.h"

#include <QHostAddress>
#include <gtest/gtest.h>
#include <unistd.h>

QString testLoopbackAddress()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QByteArray name = QByteArray(info->test_suite_name()) + '.' + info->name();
    // Seeded hash of the test's full name. The first octet falls in 60 to 249 and the others in 1
    // to 254, so no octet is 0 or 255.
    const uint hash = qHash(name, 23u);
    return QStringLiteral("127.%1.%2.%3")
        .arg(60 + hash % 190)
        .arg((hash >> 8) % 254 + 1)
        .arg((hash >> 16) % 254 + 1);
}

bool canListenOnPort23()
{
    return geteuid() == 0;
}

ScriptedTerminal::ScriptedTerminal(QString address) : m_address(std::move(address))
{
    m_clock.start();
    m_server.listen(QHostAddress(m_address), 23);
    // Each new connection replaces m_client. Earlier sockets keep their own readyRead handler,
    // bound to their own socket.
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        m_client = m_server.nextPendingConnection();
        // Pieces must leave one at a time, as a slow terminal would send them.
        m_client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(m_client, &QTcpSocket::readyRead, [this, socket = m_client] {
            // The current size of m_received is the index of this chunk's first byte, so the
            // arrival is logged before appending.
            m_arrivals.append({m_received.size(), m_clock.elapsed()});
            m_received.append(socket->readAll());
        });
    });
}

bool ScriptedTerminal::connected() const
{
    return m_client && m_client->state() == QAbstractSocket::ConnectedState;
}

bool ScriptedTerminal::waitForConnection(int timeoutMs)
{
    return waitUntil([this] { return connected(); }, timeoutMs);
}

bool ScriptedTerminal::waitForReceived(const QByteArray &expected, int timeoutMs)
{
    return waitUntil([&] { return m_received.contains(expected); }, timeoutMs);
}

bool ScriptedTerminal::waitForDisconnect(int timeoutMs)
{
    return waitUntil([this] { return !connected(); }, timeoutMs);
}

void ScriptedTerminal::send(const QByteArray &bytes)
{
    // There is nothing to send to before a connection has been accepted.
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

void ScriptedTerminal::sendInPieces(const QByteArray &bytes, const QList<int> &sizes, int pauseMs)
{
    // Sizes {3, 4} over 10 bytes send 3, then 4, then the last 3.
    qsizetype at = 0;
    for (int size : sizes) {
        send(bytes.mid(at, size));
        at += size;
        PumpMessagesFor(pauseMs);
    }
    send(bytes.mid(at));
}

void ScriptedTerminal::drop()
{
    if (m_client)
        m_client->disconnectFromHost();
}

qint64 ScriptedTerminal::arrivalOf(qsizetype index) const
{
    // Chunks are logged in rising order, so the last one starting at or before index holds that
    // byte. The result is -1 when nothing has arrived yet.
    qint64 at = -1;
    for (const auto &[first, time] : m_arrivals) {
        if (first <= index)
            at = time;
    }
    return at;
}
