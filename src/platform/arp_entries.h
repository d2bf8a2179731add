#pragma once
// The kernel's neighbour table (/proc/net/arp) as typed entries, in the order
// the program has always listed them: by interface (the system's interface
// index; interfaces the system does not know come last, by name), and inside
// an interface by address.

#include <QList>
#include <QString>
#include <array>
#include <optional>

struct ArpEntry
{
    enum class Type
    {
        Dynamic, // learnt from the network
        Static,  // permanent
    };

    QString address; // dotted IPv4
    std::array<quint8, 6> mac{};
    QString device; // interface name
    Type type = Type::Dynamic;

    // The MAC as twelve upper-case hexadecimal digits, "02A0C1D2E123".
    [[nodiscard]] QString macDigits() const;
    bool operator==(const ArpEntry &) const = default;
};

// A MAC written as six hexadecimal pairs, each separated by ':' or '-'.
[[nodiscard]] std::optional<std::array<quint8, 6>> parseMac(const QString &text);

// Complete (flag 0x2) and permanent (flag 0x4) entries of /proc/net/arp text,
// in the file's order; incomplete or malformed lines are left out.
[[nodiscard]] QList<ArpEntry> parseProcNetArp(const QByteArray &text);

struct ArpInterface
{
    QString device;
    unsigned index = 0;
};

// The entries grouped by interface (interfaces' index order, unknown devices
// last by name) and by address inside a group.
[[nodiscard]] QList<ArpEntry> inListingOrder(QList<ArpEntry> entries,
                                             const QList<ArpInterface> &interfaces);
