#pragma once
// Receives every chunk of bytes a connected terminal sends, as one read
// notification delivers it; the message handling plugs in here.

#include <QByteArray>
#include <QString>

class TerminalConnection;

class TerminalReader
{
public:
    virtual ~TerminalReader() = default;
    virtual void ServidorClientRead(TerminalConnection &connection, const QString &address,
                                    const QByteArray &data) = 0;
};
