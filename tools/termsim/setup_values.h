#pragma once
// The network settings of a simulated terminal as its configuration record
// holds them: the ones its set-up menu shows and edits, the terminal's own
// port, and the MAC the menu shows and checks its update code against.

#include <QByteArray>

class ConfigRecord;

struct SetupValues
{
    QByteArray localIp;
    QByteArray subnet;
    QByteArray gateway;
    QByteArray serverIp;
    QByteArray serverPort;
    QByteArray localPort; // set by a network configuration, not by the menu
    QByteArray mac;       // 12 hex digits, shown only

    // Each text up to its field's first zero byte.
    [[nodiscard]] static SetupValues fromRecord(const ConfigRecord &record);
    // Writes the texts into their fields, zero-filled; the MAC stays.
    void applyTo(ConfigRecord &record) const;

    bool operator==(const SetupValues &) const = default;
};
