#pragma once
// The ARP table window's own reading of the PC's ARP table, made afresh at
// every activation and turned into the window's lines.

#include "netconfig/arp_window_listing.h"

#include <QList>
#include <QString>
#include <QStringList>

class HostInfo;

class ArpTableListing
{
public:
    ArpTableListing(const HostInfo &host, VendorPrefixes prefixes);

    // The header, then every entry of the table (the maker's marked), or the
    // failure line when the table could not be read.
    [[nodiscard]] QList<ArpWindowLine> ListArpTable(const QStringList &localAddresses) const;

private:
    const HostInfo &m_host;
    VendorPrefixes m_prefixes;
};
