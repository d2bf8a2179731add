/*
 * Drives one QTcpSocket from a chosen loopback source address and collects everything it receives.
 * waitUntil pumps the event loop, so the socket and the code under test keep running while a test
 * waits.
 */
#include "loopback_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

bool waitUntil(const std::function<bool()> &cond, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        // One last check at the deadline, so a condition that became true during the final round
        // still counts.
        if (timer.elapsed() >= timeoutMs)
            return cond();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

LoopbackClient::LoopbackClient(const QString &sourceAddress) : m_source(sourceAddress)
{
    QObject::connect(&m_socket, &QTcpSocket::readyRead,
                     [this] { m_received.append(m_socket.readAll()); });
}

bool LoopbackClient::connectTo(quint16 port, int timeoutMs)
{
    // Binding to the source address on any port makes the peer see the connection come from that
    // address; a failed bind returns before connecting.
    if (!m_socket.bind(QHostAddress(m_source), 0))
        return false;
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; },
                     timeoutMs);
}

void LoopbackClient::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

void LoopbackClient::disconnect()
{
    m_socket.disconnectFromHost();
}

bool LoopbackClient::waitForData(const QByteArray &needle, int timeoutMs)
{
    // m_received keeps everything received since construction, so text that matched once will
    // match again.
    return waitUntil([&] { return m_received.contains(needle); }, timeoutMs);
}

bool LoopbackClient::waitForDisconnect(int timeoutMs)
{
    return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; },
                     timeoutMs);
}
