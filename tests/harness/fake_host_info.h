#pragma once
// A HostInfo for tests: the PC's addresses, interfaces, ARP table and Windows
// family are whatever the test sets.

#include "platform/local_addresses.h"

#include <initializer_list>
#include <utility>

class FakeHostInfo final : public HostInfo
{
public:
    FakeHostInfo() = default;
    explicit FakeHostInfo(QStringList addresses) : addresses(std::move(addresses)) {}

    [[nodiscard]] QStringList localAddresses() const override { return addresses; }
    [[nodiscard]] QList<NetworkInterface> interfaces() const override { return ifaces; }
    [[nodiscard]] std::optional<QList<ArpEntry>> arpEntries() const override
    {
        ++arpReads;
        return arp;
    }
    [[nodiscard]] QString osKind() const override { return kind; }

    QStringList addresses;
    QList<NetworkInterface> ifaces;
    // The ARP table; unset when it cannot be read.
    std::optional<QList<ArpEntry>> arp = QList<ArpEntry>();
    mutable int arpReads = 0;
    QString kind = QStringLiteral("WinNT");
};

// Dynamic entries on eth0, in the order given, from address and MAC text
// ("02-a0-c1-d2-e1-23" or "02:a0:c1:d2:e1:23").
inline QList<ArpEntry>
ArpEntries(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QList<ArpEntry> entries;
    for (const auto &[address, mac] : pairs)
        entries.append({QString::fromLatin1(address),
                        parseMac(QString::fromLatin1(mac)).value_or(std::array<quint8, 6>{}),
                        QStringLiteral("eth0"), ArpEntry::Type::Dynamic});
    return entries;
}
