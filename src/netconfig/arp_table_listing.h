#pragma once
// The ARP table window's own reading of the PC's ARP table, made afresh at
// every activation: the listing is written into TEMPMAC.txt in the temporary
// folder, read, deleted, and turned into the window's lines.

#include "netconfig/arp_window_listing.h"
#include "platform/later.h"

#include <QList>
#include <QObject>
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

    using Show = std::function<void(const QList<ArpWindowLine> &)>;

    // Tests replace the scheduler of the fallback wait to move a fake clock
    // and go on at once.
    void setLater(Later later) { m_later = std::move(later); }

    // Hands show the header, every entry of the listing (the maker's marked),
    // or the failure line when no listing file came. osKind chooses the command
    // lines. When the fallback commands need their wait, show is called once it
    // is over (never, if the listing is destroyed first), and listings asked
    // for meanwhile are dropped.
    void ListArpTable(const QStringList &localAddresses, const QString &osKind, Show show);

private:
    // Runs the listing commands; true when the file can be looked for now.
    bool makeListing(const QString &path, const QString &osKind);
    [[nodiscard]] QList<ArpWindowLine> readListing(const QStringList &localAddresses,
                                                   const QString &path) const;

    CommandRunner &m_commands;
    const Clock &m_clock;
    QString m_tempFolder;
    VendorPrefixes m_prefixes;
    QObject m_waits; // owns the pending fallback wait's timer
    Later m_later = LaterOn(&m_waits);
    bool m_waiting = false;
};
