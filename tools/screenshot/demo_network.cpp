/*
 * Holds the demonstration network's fixed data. terminals() builds its list once, in a
 * function-local static, and arpEntries and pcInterface derive the ARP table and the PC's
 * interface from that list and kPcAddress.
 */
#include "demo_network.h"

namespace DemoNetwork {

const QList<Terminal> &terminals()
{
    static const QList<Terminal> list{
        {QStringLiteral("127.0.0.11"), QStringLiteral("02-a0-c1-d2-e1-23")},
        {QStringLiteral("127.0.0.12"), QStringLiteral("02-b4-e6-00-12-34")},
        {QStringLiteral("127.0.0.13"), QStringLiteral("00-1a-2b-3c-4d-5e")},
    };
    return list;
}

QList<ArpEntry> arpEntries()
{
    QList<ArpEntry> entries;
    for (const Terminal &t : terminals())
        entries.append({t.address, parseMac(t.mac).value_or(std::array<quint8, 6>{}),
                        QStringLiteral("lo"), ArpEntry::Type::Dynamic});
    entries.append({QStringLiteral("127.255.255.255"),
                    {0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
                    QStringLiteral("lo"),
                    ArpEntry::Type::Static});
    return entries;
}

NetworkInterface pcInterface()
{
    NetworkInterface pc;
    pc.name = QStringLiteral("Loopback");
    pc.index = 1;
    pc.up = true;
    pc.ipv4 = {{kPcAddress, QStringLiteral("255.0.0.0")}};
    return pc;
}

} // namespace DemoNetwork
