#pragma once
// The ARP table window's text: its header, one line per ARP entry (the maker's
// terminals marked for colouring), and the reading of a clicked line.

#include "network/vendor_prefixes.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text padded with blanks on the right to at least width characters.
[[nodiscard]] QString PadRight(const QString &text, int width);

struct ArpWindowLine
{
    QString text;
    bool maker = false; // the MAC holds one of the maker's prefixes: shown in blue
};

// "Interface:", the PC's non-empty addresses, a blank line and the column
// heading, each an element.
[[nodiscard]] QStringList ArpWindowHeader(const QStringList &localAddresses);

struct ArpEntry;

// Every entry of the ARP table, in its order, as two blanks, the address
// padded to 20 and the MAC's twelve digits.
[[nodiscard]] QList<ArpWindowLine> ArpWindowEntries(const QList<ArpEntry> &entries,
                                                    const VendorPrefixes &prefixes);

struct PickedArpLine
{
    QString ip;  // the line's first word
    QString mac; // the rest, trimmed
};

// A clicked line, trimmed: up to its first blank is the address, the rest the MAC.
[[nodiscard]] PickedArpLine PickArpLine(const QString &line);
