#pragma once
// A terminal stand-in for server tests: a TCP client on loopback that connects
// from a chosen source address (127.0.0.5, 127.0.1.5, ...) so the server sees
// distinct terminals, and collects what the server sends it. Waits process
// events and end as soon as their condition holds.

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

class LoopbackClient
{
public:
    explicit LoopbackClient(const QString &sourceAddress = QStringLiteral("127.0.0.5"));

    bool connectTo(quint16 port, int timeoutMs = 3000);
    void send(const QByteArray &bytes);
    void disconnect();
    // Waits until the received bytes contain needle (true) or the time-out passes.
    bool waitForData(const QByteArray &needle, int timeoutMs = 3000);
    // Waits until the server closes the connection.
    bool waitForDisconnect(int timeoutMs = 3000);

    [[nodiscard]] const QByteArray &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    [[nodiscard]] QString sourceAddress() const { return m_source; }
    QTcpSocket &socket() { return m_socket; }

private:
    QString m_source;
    QTcpSocket m_socket;
    QByteArray m_received;
};

// Processes events until cond() holds or timeoutMs passes; returns cond().
bool waitUntil(const std::function<bool()> &cond, int timeoutMs = 3000);
