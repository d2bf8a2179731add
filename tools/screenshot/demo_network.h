#pragma once
// The made-up network of a screenshot session: the PC's own address, the
// simulated terminals' addresses and MACs, and the "arp -a" and "ipconfig /all"
// listings the PC would print for them, in the Portuguese Windows layout.

#include <QByteArray>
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
    QString mac; // as arp -a prints it: lower case, '-' between bytes
};

// The demonstration terminals in the order they are numbered (127.0.0.11 on):
// two inside the maker's ranges, one from another maker.
[[nodiscard]] const QList<Terminal> &terminals();

// "arp -a": the terminals above and the loopback broadcast entry.
[[nodiscard]] QByteArray arpListing();
// "ipconfig /all": one adapter holding the PC's address.
[[nodiscard]] QByteArray ipconfigListing();

} // namespace DemoNetwork
