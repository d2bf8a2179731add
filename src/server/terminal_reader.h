#pragma once
// Receives every chunk of bytes a connected terminal sends, as one read
// notification delivers it; the message handling plugs in here.

#include <QByteArray>
#include <QString>

class QTcpSocket;

class TerminalReader
{
public:
    virtual ~TerminalReader() = default;
    virtual void ServidorClientRead(QTcpSocket &connection, const QString &address,
                                    const QByteArray &data) = 0;
};
