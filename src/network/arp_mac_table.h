#pragma once
// The main window's view of the PC's ARP table: the maker's terminals found in
// the "arp -a" listing, kept as "ip;MAC" entries, with the one-way failure
// marker that stops further listings after a read that produced no file.

#include "network/vendor_prefixes.h"
#include "platform/later.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Clock;
class CommandRunner;

class ArpMacTable
{
public:
    // Marker entry appended when no listing could be made; final for the run.
    static const QString kFailureMarker;
    static const QString kFileName; // "TEMPMAC.txt"

    ArpMacTable(CommandRunner &commands, const Clock &clock, VendorPrefixes prefixes,
                QString tempFolder);

    // Which command lines make the listing ("Win95" and "Win98" take the old
    // shell's line and a fixed wait; anything else the NT lines).
    void setOsKind(const QString &osKind) { m_osKind = osKind; }
    // The maker's ranges the kept lines must hold (read from the settings after
    // the table is made).
    void setPrefixes(VendorPrefixes prefixes) { m_prefixes = std::move(prefixes); }
    // Tests replace the scheduler of the fallback wait to move a fake clock
    // and go on at once.
    void setLater(Later later) { m_later = std::move(later); }
    // Called when a listing that had to be waited for has been read (or has
    // failed), after ReadArpTable returned: the MACs it brings are new.
    void setLateListingHandler(std::function<void()> handler)
    {
        m_lateListing = std::move(handler);
    }

    // Lists the ARP table into the temporary file (unless it is already there),
    // then reads and deletes it, keeping the lines whose MAC holds one of the
    // maker's prefixes. True when a file was read. After a failure the marker is
    // appended and no further listing is attempted. When the listing commands
    // need their fallback wait, the call returns false at once and the read is
    // finished once the wait is over; calls meanwhile do nothing.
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

    [[nodiscard]] QString tempFilePath() const;
    // Removes the temporary listing file, as start-up, server start and close do.
    void deleteTempFile() const;

private:
    // Runs the listing commands; true when the file is ready to be looked
    // for now, false when the fallback commands were started and get their wait.
    bool makeListing(const QString &path);
    bool finishRead(const QString &path);
    void readListing(const QString &path);

    CommandRunner &m_commands;
    const Clock &m_clock;
    VendorPrefixes m_prefixes;
    QString m_tempFolder;
    QString m_osKind;
    QObject m_waits; // owns the pending fallback wait's timer
    Later m_later = LaterOn(&m_waits);
    std::function<void()> m_lateListing;
    bool m_waiting = false; // the fallback wait is under way
    bool m_inRead = false;  // ReadArpTable has not returned yet
    bool m_lastRead = false;
    QStringList m_list;
};
