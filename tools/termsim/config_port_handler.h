#pragma once
// What a terminal's configuration port (TCP 23) does with one connection: bytes
// in, bytes out, and whether the connection should then end or the terminal
// restart. The listener picks the handler from the connection's first byte.

#include <QByteArray>

class ConfigPortHandler
{
public:
    enum class After
    {
        Continue,
        Close,
        Reboot
    };

    struct Reply
    {
        QByteArray bytes;
        After after = After::Continue;
    };

    virtual ~ConfigPortHandler() = default;

    // Called with every chunk the client sends, the chooser byte included.
    virtual Reply receive(const QByteArray &bytes) = 0;
};
