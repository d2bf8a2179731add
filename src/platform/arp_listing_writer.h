#pragma once
// The kernel's neighbour table (/proc/net/arp) written as the listing of the
// Windows Portuguese "arp -a", which the program's ARP readers parse.
//
// Layout (cp1252, CR LF), one block per interface, each block after an empty
// line; two blanks, the address padded to 22 characters, the MAC in lower case
// with '-' padded to 22, then the type:
//
//   <empty line>
//   Interface: 192.168.0.10 --- 0xb
//     Endereço IP           Endereço físico       Tipo
//     192.168.0.1           00-1a-2b-3c-4d-5e     dinâmico
//     192.168.0.255         ff-ff-ff-ff-ff-ff     estático
//
// The interface line names the interface's first IPv4 address (0.0.0.0 when it
// has none) and its index in hexadecimal. Blocks follow the interface index,
// entries inside a block their address. An empty table is the single line
// "Nenhuma entrada ARP encontrada.".

#include <QByteArray>
#include <QList>
#include <QString>

struct ArpEntry
{
    QString address;        // dotted IPv4
    QString mac;            // six hexadecimal pairs, ':' or '-' separated
    bool permanent = false; // static entry; otherwise learnt (dynamic)
    QString device;         // interface name
};

struct ArpInterface
{
    QString device;
    QString address; // its first IPv4 address, empty when none
    unsigned index = 0;
};

// Complete (flag 0x2) and permanent (flag 0x4) entries of /proc/net/arp text;
// incomplete or malformed lines are left out.
[[nodiscard]] QList<ArpEntry> parseProcNetArp(const QByteArray &text);

[[nodiscard]] QByteArray arpListing(const QList<ArpEntry> &entries,
                                    const QList<ArpInterface> &interfaces);
