#pragma once
// The main window's view of the PC's ARP table: the maker's terminals in the
// kernel's table, kept as "ip;MAC" entries, with the one-way failure marker
// that stops further reads after a table that could not be read.

#include "network/vendor_prefixes.h"

#include <QString>
#include <QStringList>

class HostInfo;

class ArpMacTable
{
public:
    // Marker entry appended when the table could not be read; final for the run.
    static const QString kFailureMarker;

    ArpMacTable(const HostInfo &host, VendorPrefixes prefixes);

    // The maker's ranges the kept entries must hold (read from the settings
    // after the table is made).
    void setPrefixes(VendorPrefixes prefixes) { m_prefixes = std::move(prefixes); }

    // Reads the ARP table afresh, keeping the entries whose MAC holds one of
    // the maker's prefixes. True when the table was read. After a failure the
    // marker is appended and no further read is attempted.
    bool ReadArpTable();

    // Index of the first entry whose address part equals ip, or -1.
    [[nodiscard]] int FindArpEntry(const QString &ip) const;
    // The 12 digits that follow the first ';' of the entry at index.
    [[nodiscard]] QString macAt(int index) const;
    [[nodiscard]] const QStringList &ArpMacList() const { return m_list; }
    // True when the list's first entry is the failure marker (grid shows
    // "FALHA.ARP" rather than "MAC.DESC").
    [[nodiscard]] bool failedFirst() const;
    [[nodiscard]] bool hasFailed() const { return m_list.contains(kFailureMarker); }
    [[nodiscard]] const VendorPrefixes &prefixes() const { return m_prefixes; }

private:
    const HostInfo &m_host;
    VendorPrefixes m_prefixes;
    QStringList m_list;
};
