#pragma once
// The line parser of the Portuguese "arp -a" listing, shared by every reader of
// the ARP table. The address column is 22 characters wide after two leading
// blanks; MACs are written with '-' between lower-case pairs:
//
//   Interface: 192.168.0.10 --- 0xb
//     Endereço IP           Endereço físico       Tipo
//     192.168.0.50          02-a0-c1-d2-e1-23     dinâmico

#include <QString>

struct ArpListingLine
{
    enum class Kind
    {
        Skip,
        End,
        Entry
    };
    Kind kind = Kind::Skip;
    QString ip;  // trimmed address column
    QString mac; // upper case, '-' removed

    // An "ip;mac" entry as kept in the ARP MAC list.
    [[nodiscard]] QString entry() const { return ip + QLatin1Char(';') + mac; }
};

// Blank, heading ("Interface", "Endere") and "Nenhuma entrada" lines are
// skipped; "--end--" ends the listing; anything else is read by column.
[[nodiscard]] ArpListingLine ParseArpListingLine(const QString &line);
