#pragma once
// The PC's network interfaces as the system lists them (getifaddrs), read in
// the calling thread's network namespace.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct NetworkInterface
{
    struct Address
    {
        QString address; // dotted IPv4
        QString mask;    // dotted IPv4
    };

    QString name;
    unsigned index = 0;
    bool up = false;
    bool loopback = false;
    QString mac; // "aa:bb:cc:dd:ee:ff", empty when the interface has none
    QList<Address> ipv4;
    QString gateway; // default gateway, dotted IPv4; empty when none or not asked
};

// Interfaces in the order the system first names them; IPv4 addresses of each
// in the system's order. Empty when the system cannot be asked.
[[nodiscard]] QList<NetworkInterface> systemInterfaces();

// The default gateway of each interface in /proc/net/route text (lowest metric
// first wins).
[[nodiscard]] QHash<QString, QString> parseDefaultGateways(const QByteArray &procNetRoute);
