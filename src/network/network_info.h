#pragma once
// The subnet mask and default gateway of one of the PC's addresses, read from
// the Portuguese "ipconfig /all" listing.

#include <QString>
#include <QStringList>

class CommandRunner;

struct NetworkInfo
{
    QString mask;    // empty when not found
    QString gateway; // empty when not found
};

// Reads the adapter block that holds the address: from the first line holding
// the address as a whole (10.0.0.1 is not found in 10.0.0.10), the first mask
// line ("SCARA DE SUB-REDE") and the first gateway line ("GATEWAY PADR"), each
// value being the line from its first digit on. A gateway line whose value is
// not an IPv4 address (empty, or IPv6 with "::") takes the address from the
// continuation line below it, when that line holds nothing but an address.
[[nodiscard]] NetworkInfo ParseNetworkInfo(const QStringList &lines, const QString &address);

// Writes "NetInfo.txt" in tempFolder through the runner ("ipconfig /all"),
// parses it for the address and deletes it. Both empty when no listing came.
[[nodiscard]] NetworkInfo ReadNetworkInfo(CommandRunner &commands, const QString &tempFolder,
                                          const QString &address);
