#pragma once
// The made-up network of a screenshot session: the PC's own address, the
// simulated terminals' addresses and MACs, and the PC's interface and ARP
// table that go with them.

#include "platform/arp_entries.h"
#include "platform/network_interfaces.h"

#include <QList>
#include <QString>

namespace DemoNetwork {

// The PC is the loopback address itself, so every address the program derives
// from it (the UDP window's server, the configuration terminal's list) stays
// on loopback too.
inline const QString kPcAddress = QStringLiteral("127.0.0.1");

struct Terminal
{
    QString address;
    QString mac; // lower case, '-' between bytes
};

// The demonstration terminals in the order they are numbered (127.0.0.11 on):
// two inside the maker's ranges, one from another maker.
[[nodiscard]] const QList<Terminal> &terminals();

// The ARP table: the terminals above and the loopback broadcast entry.
[[nodiscard]] QList<ArpEntry> arpEntries();
// The PC's one interface, holding its address, without a gateway.
[[nodiscard]] NetworkInterface pcInterface();

} // namespace DemoNetwork
