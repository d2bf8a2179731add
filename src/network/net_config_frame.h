#pragma once
// The network configuration message a terminal takes on port 4444: 0x82, the
// field texts joined by ';', 0x83, in code page 1252, no length, no terminator.

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr quint16 kNetConfigPort = 4444;

// The texts of the UDP window's fields, in the order the frame carries them.
struct NetConfigFields
{
    QString mac;        // 12 upper-case hex digits
    QString ipLocal;    // the terminal's new address
    QString portLocal;  // the terminal's TCP port
    QString ipRemote;   // the host the terminal connects to
    QString portRemote; // the host's port
    QString mask;
    QString gateway;
    QString ssid;     // only in the broadcast form
    QString password; // only in the broadcast form

    friend bool operator==(const NetConfigFields &, const NetConfigFields &) = default;
};

enum class NetConfigForm
{
    Unicast,  // seven fields
    Broadcast // nine: the Wi-Fi name and password follow, both possibly empty
};

[[nodiscard]] QByteArray NetConfigFrame(const NetConfigFields &fields, NetConfigForm form);

// The fields of a frame as a terminal reads it: 0x82 first, 0x83 last, at
// least seven fields; an eighth and ninth are the Wi-Fi name and password (a
// password holding ';' keeps the rest of the frame). Nothing for anything else.
[[nodiscard]] std::optional<NetConfigFields> ParseNetConfigFrame(const QByteArray &frame);
