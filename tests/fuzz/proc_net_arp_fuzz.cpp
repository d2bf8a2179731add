// The kernel's ARP table text (/proc/net/arp).

#include "fuzz_input.h"
#include "platform/arp_entries.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Whatever the table text holds, each parsed entry must carry an IPv4 address and a MAC of
    // twelve digits.
    const QList<ArpEntry> entries = parseProcNetArp(FuzzBytes(data, size));
    for (const ArpEntry &entry : entries) {
        FuzzCheck(QHostAddress(entry.address).protocol() == QAbstractSocket::IPv4Protocol,
                  "entry without an IPv4 address");
        FuzzCheck(entry.macDigits().size() == 12, "MAC not twelve digits");
    }
    // Ordering with eth0 mapped to 2 may only rearrange entries: as many come out as went in.
    const QList<ArpEntry> ordered = inListingOrder(entries, {{QStringLiteral("eth0"), 2}});
    FuzzCheck(ordered.size() == entries.size(), "ordering lost or added entries");
    return 0;
}
