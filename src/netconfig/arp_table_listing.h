#pragma once
// The ARP table window's own reading of the PC's ARP table, made afresh at
// every activation: the listing is written into TEMPMAC.txt in the temporary
// folder, read, deleted, and turned into the window's lines.

#include "netconfig/arp_window_listing.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Clock;
class CommandRunner;

class ArpTableListing
{
public:
    static constexpr int kFallbackWaitMs = 3000;

    ArpTableListing(CommandRunner &commands, const Clock &clock, QString tempFolder,
                    VendorPrefixes prefixes);

    // Tests replace the wait that processes events.
    void setPump(std::function<void(int)> pump) { m_pump = std::move(pump); }

    // The header, every entry of the listing (the maker's marked), or the
    // failure line when no listing file came. osKind chooses the command lines.
    [[nodiscard]] QList<ArpWindowLine> ListArpTable(const QStringList &localAddresses,
                                                    const QString &osKind);

private:
    void makeListing(const QString &path, const QString &osKind);

    CommandRunner &m_commands;
    const Clock &m_clock;
    QString m_tempFolder;
    VendorPrefixes m_prefixes;
    std::function<void(int)> m_pump;
};
