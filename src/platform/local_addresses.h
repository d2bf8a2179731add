#pragma once
// The PC's own IPv4 addresses (up, not loopback) and the Windows family the
// program's code paths follow.

#include <QStringList>

class HostInfo
{
public:
    virtual ~HostInfo() = default;
    // Dotted IPv4 texts of interfaces that are up, loopback excluded, in the
    // order the system lists them.
    [[nodiscard]] virtual QStringList localAddresses() const = 0;
    // "Win95", "Win98" or "WinNT"; this port always follows the NT paths.
    [[nodiscard]] virtual QString osKind() const { return QStringLiteral("WinNT"); }
};

class SystemHostInfo final : public HostInfo
{
public:
    [[nodiscard]] QStringList localAddresses() const override;
};
