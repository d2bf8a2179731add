#pragma once
// A terminal's port 23 played by the test itself: listens on a loopback address
// of its own, keeps what the window sends and answers what the test tells it,
// whole or in pieces.

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback address for the running test alone (the suite's tests run in
// parallel processes, each needing its own port 23).
QString testLoopbackAddress();

// Port 23 needs root; tests that listen on it skip otherwise.
bool canListenOnPort23();

class ScriptedTerminal
{
public:
    explicit ScriptedTerminal(QString address = testLoopbackAddress());

    [[nodiscard]] bool listening() const { return m_server.isListening(); }
    [[nodiscard]] const QString &address() const { return m_address; }
    [[nodiscard]] bool connected() const;
    [[nodiscard]] const QByteArray &received() const { return m_received; }
    void clearReceived()
    {
        m_received.clear();
        m_arrivals.clear();
    }
    // When (ms on the terminal's clock) the byte at index of received() came in.
    [[nodiscard]] qint64 arrivalOf(qsizetype index) const;
    [[nodiscard]] qint64 now() const { return m_clock.elapsed(); }

    // Waits until the window's connection has been accepted.
    bool waitForConnection(int timeoutMs = 5000);
    // Waits until the bytes received contain expected.
    bool waitForReceived(const QByteArray &expected, int timeoutMs = 5000);
    bool waitForDisconnect(int timeoutMs = 5000);

    void send(const QByteArray &bytes);
    // Sends bytes in pieces of the given sizes, pausing between them while
    // events run; the last piece takes what is left.
    void sendInPieces(const QByteArray &bytes, const QList<int> &sizes, int pauseMs);
    void drop();

private:
    QString m_address;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
    QElapsedTimer m_clock;
    QList<std::pair<qsizetype, qint64>> m_arrivals; // first index of each chunk, its time
};
