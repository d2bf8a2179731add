#pragma once
// What this PC does not let the user do, told at start with the fix: no ICMP
// echoes (the status poll and the network tools cannot ping), or a COM port
// whose device the user may not open (the serial loop-back test).

#include <QString>
#include <QStringList>

struct SerialAccess
{
    QString device;       // the COM port's device, e.g. /dev/ttyS0
    bool exists = false;  // a PC without the port has nothing to fix
    bool openable = true; // readable and writable by this user
};

// The notices for this run, one text each (empty when all is allowed).
// icmpReason is why echoes cannot be made (empty when they can); program is
// the executable, named in the capability fix.
[[nodiscard]] QStringList StartupNotices(const QString &icmpReason, const SerialAccess &serial,
                                         const QString &program);

// The notices as one text, for a box or a tool tip.
[[nodiscard]] QString StartupNoticeText(const QStringList &notices);

// How the COM port's device stands for this user.
[[nodiscard]] SerialAccess SerialAccessOf(const QString &device);
