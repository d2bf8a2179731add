#pragma once
// The subnet mask and default gateway of one of the PC's addresses.

#include <QString>

class HostInfo;

struct NetworkInfo
{
    QString mask;    // empty when not found
    QString gateway; // empty when not found
};

// The mask the first interface holding the address gives it, and that
// interface's default gateway. Both empty when no interface holds it.
[[nodiscard]] NetworkInfo ReadNetworkInfo(const HostInfo &host, const QString &address);
