#pragma once
// What the program asks of the PC's network: its own IPv4 addresses (up, not
// loopback), its interfaces, the kernel's ARP table, and the Windows family
// the program's code paths follow.

#include "platform/arp_entries.h"
#include "platform/network_interfaces.h"

#include <QStringList>
#include <optional>

class HostInfo
{
public:
    virtual ~HostInfo() = default;
    // Dotted IPv4 texts of interfaces that are up, loopback excluded, in the
    // order the system lists them.
    [[nodiscard]] virtual QStringList localAddresses() const = 0;
    // The interfaces that are up, loopback excluded, with their IPv4
    // addresses and default gateway.
    [[nodiscard]] virtual QList<NetworkInterface> interfaces() const = 0;
    // The ARP table in listing order (see arp_entries.h); nothing when the
    // table cannot be read.
    [[nodiscard]] virtual std::optional<QList<ArpEntry>> arpEntries() const = 0;
    // "Win95", "Win98" or "WinNT"; this port always follows the NT paths.
    [[nodiscard]] virtual QString osKind() const { return QStringLiteral("WinNT"); }
};

class SystemHostInfo final : public HostInfo
{
public:
    // The kernel tables read; tests point them at fixtures.
    struct Sources
    {
        QString arpTable = QStringLiteral("/proc/net/arp");
        QString routeTable = QStringLiteral("/proc/net/route");
    };

    SystemHostInfo() = default;
    explicit SystemHostInfo(Sources sources) : m_sources(std::move(sources)) {}

    [[nodiscard]] QStringList localAddresses() const override;
    [[nodiscard]] QList<NetworkInterface> interfaces() const override;
    [[nodiscard]] std::optional<QList<ArpEntry>> arpEntries() const override;

private:
    Sources m_sources;
};
