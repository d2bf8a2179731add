#pragma once
// The network settings of a simulated terminal that its set-up menu shows and
// edits, read from and written back into the terminal's configuration record,
// with the MAC the menu shows and checks its update code against.

#include <QByteArray>

class ConfigRecord;

struct SetupValues
{
    QByteArray localIp;
    QByteArray subnet;
    QByteArray gateway;
    QByteArray serverIp;
    QByteArray serverPort;
    QByteArray mac; // 12 hex digits, shown only

    // Each text up to its field's first zero byte.
    [[nodiscard]] static SetupValues fromRecord(const ConfigRecord &record);
    // Writes the editable texts into their fields, zero-filled; the MAC stays.
    void applyTo(ConfigRecord &record) const;

    bool operator==(const SetupValues &) const = default;
};
