#pragma once
// A terminal's TCP connection, from the descriptor the server accepted. What
// the terminal sends arrives a bounded chunk at a time; what is written goes
// straight to the kernel, and only what the kernel cannot take yet is kept, in
// order, until the terminal reads. The descriptor is watched through the
// server's ReadinessWatch rather than by a notifier of its own.

#include "platform/readiness_watch.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

class TerminalConnection final : public QObject, private ReadinessWatch::Client
{
    Q_OBJECT
public:
    // One read hands on at most this much, so that a flood is handled in
    // chunks with the event loop running in between.
    static constexpr qint64 kReadChunk = 64 * 1024;

    // Takes the descriptor (closed with the connection). An invalid descriptor
    // gives a connection that is closed from the start.
    TerminalConnection(qintptr descriptor, ReadinessWatch &watch, QObject *parent = nullptr);
    ~TerminalConnection() override;
    TerminalConnection(const TerminalConnection &) = delete;
    TerminalConnection &operator=(const TerminalConnection &) = delete;

    [[nodiscard]] bool isOpen() const { return m_descriptor >= 0; }
    [[nodiscard]] QHostAddress peerAddress() const { return m_peer; }
    // Sends data after anything still queued; the number of bytes taken, or
    // -1 when the connection is closed.
    qint64 write(const QByteArray &data);
    // Bytes written but not yet taken by the kernel.
    [[nodiscard]] qint64 bytesToWrite() const { return m_unsent.size() - m_unsentFrom; }
    // Closes at once; nothing queued is sent and no signal follows.
    void abort();

signals:
    void received(const QByteArray &data);
    // The terminal closed the connection or it failed. Emitted once.
    void closed();

private:
    void readyToRead() override;
    void readyToWrite() override;
    void hungUp() override;
    // Sends what is queued; false when the socket failed.
    bool sendQueued();
    // The failure is reported from the event loop, never from inside write().
    void failLater();
    void fail();

    ReadinessWatch &m_watch;
    int m_descriptor = -1;
    quint64 m_token = 0;
    QHostAddress m_peer;
    QByteArray m_unsent;
    qsizetype m_unsentFrom = 0;
    bool m_failed = false;
};
