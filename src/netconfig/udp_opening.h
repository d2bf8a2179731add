#pragma once
// What the UDP window shows when it opens: which terminal it starts with and
// how its address fields are filled from the PC's own network.

#include "network/network_info.h"

#include <QString>
#include <QStringList>

class VendorPrefixes;

struct UdpTerminal
{
    QString ip;
    QString mac;
};

// The terminal the window opens with: the selected terminal's address and grid
// MAC, a MAC the grid could not tell ("MAC.DESC", "FALHA.ARP") replaced by the
// fourth prefix so the user types only the device's own digits; without a
// selected terminal, the PC's first address and the fourth prefix.
[[nodiscard]] UdpTerminal UdpConfigTarget(const QString &selectedIp, const QString &selectedMac,
                                          const QStringList &localAddresses,
                                          const VendorPrefixes &prefixes);

struct UdpOpening
{
    QStringList remoteItems;  // cbIP_Remoto's list
    QString remoteText;       // cbIP_Remoto's text
    QStringList gatewayItems; // cbGATEWAY's list
    int gatewayIndex = -1;    // the selected item; -1 leaves the text empty
    QString mask;
    QString mac;
    QString ipLocal;
};

// The fields for the terminal: the host is the first local address on the
// terminal's network; the mask and gateway come from the first local address
// ("255.255.255.0" and "0.0.0.0" when not found). With the installer's folder
// present the proposed terminal address is the gateway's last number plus 11
// on the PC's network; otherwise the terminal keeps its address, or only its
// network when it is the host's own address, for the user to complete.
[[nodiscard]] UdpOpening PlanUdpOpening(const UdpTerminal &terminal,
                                        const QStringList &localAddresses, const NetworkInfo &info,
                                        bool pelmoraFolder);
