#pragma once
// The listening socket for terminals: a QTcpServer that hands on the accepted
// descriptors themselves, for TerminalConnection, instead of making a
// QTcpSocket of each. newConnection() is emitted for every one accepted.

#include <QList>
#include <QTcpServer>

class TerminalListener final : public QTcpServer
{
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
    ~TerminalListener() override;

    // The descriptors accepted since the last call, oldest first; the caller
    // owns them.
    [[nodiscard]] QList<qintptr> takeAccepted();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QList<qintptr> m_accepted;
};
