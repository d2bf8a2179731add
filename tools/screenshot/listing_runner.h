#pragma once
// The command runner of a screenshot session: it starts no program at all; an
// "arp -a" or "ipconfig /all" redirected to a file gets the demonstration
// network's listing, as the real runner writes the kernel's tables.

#include "platform/command_runner.h"

#include <QStringList>

class ListingRunner final : public CommandRunner
{
public:
    bool runHidden(const QString &commandLine, int waitMs, bool highPriority) override;
    bool startHidden(const QString &commandLine) override;
    // Explorer, Notepad and the desktop's tools are not started.
    bool winExec(const QString &commandLine, bool shown) override;
    bool shellExecute(const QString &file, bool shown) override;

    // Every command line the program asked for, in order.
    [[nodiscard]] const QStringList &asked() const { return m_asked; }

private:
    bool writeListing(const QString &commandLine);

    QStringList m_asked;
};
