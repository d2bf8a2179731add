#pragma once
// The network configuration message as a terminal reads it off its port 4444:
// the byte 0x82, the field texts separated by ';', the byte 0x83, text in code
// page 1252, no length and no checksum. The simulated terminal reads it with
// this code of its own, so that a fault in the program's frame builder shows
// up as a terminal that does not take its address.

#include <QByteArray>
#include <QString>
#include <optional>

// The port a terminal takes its network configuration on, by UDP and by TCP.
inline constexpr quint16 kTerminalNetConfigPort = 4444;

struct NetConfigMessage
{
    QString mac;        // as sent; the terminal compares it with its own
    QString ipLocal;    // the terminal's new address
    QString portLocal;  // the terminal's own TCP port
    QString ipRemote;   // the host the terminal connects to
    QString portRemote; // that host's port
    QString mask;
    QString gateway;
    QString ssid;     // empty in the seven-field form
    QString password; // likewise; a password holding ';' keeps the rest of the message

    friend bool operator==(const NetConfigMessage &, const NetConfigMessage &) = default;
};

// The fields of one whole message (0x82 first, 0x83 last, at least seven
// fields); nothing for anything else.
[[nodiscard]] std::optional<NetConfigMessage> ReadNetConfigMessage(const QByteArray &message);
