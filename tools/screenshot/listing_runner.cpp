/*
 * Starts no program and records every command line it is given, in order, in m_asked. runHidden
 * and startHidden hand the line to writeListing, and winExec and shellExecute only record it and
 * return false.
 */
#include "listing_runner.h"

#include "demo_network.h"

#include <QFile>

bool ListingRunner::runHidden(const QString &commandLine, int, bool)
{
    return writeListing(commandLine);
}

bool ListingRunner::startHidden(const QString &commandLine)
{
    return writeListing(commandLine);
}

bool ListingRunner::winExec(const QString &commandLine, bool)
{
    m_asked.append(commandLine);
    return false;
}

bool ListingRunner::shellExecute(const QString &file, bool)
{
    m_asked.append(file);
    return false;
}

bool ListingRunner::writeListing(const QString &commandLine)
{
    m_asked.append(commandLine);
    QByteArray listing;
    // Matching ignores case, so "ARP -A > f" is served too.
    if (commandLine.contains(QLatin1String("arp -a"), Qt::CaseInsensitive))
        listing = DemoNetwork::arpListing();
    else if (commandLine.contains(QLatin1String("ipconfig /all"), Qt::CaseInsensitive))
        listing = DemoNetwork::ipconfigListing();
    const qsizetype redirect = commandLine.indexOf(QLatin1Char('>'));
    // Any other command, or one with no '>', writes nothing and reports failure.
    if (listing.isEmpty() || redirect < 0)
        return false;

    // "cmd /k "arp -a > path"", "CMD /c arp -a >> path": what follows the
    // redirection, without its quotes, is the file.
    const bool append = commandLine.mid(redirect, 2) == QLatin1String(">>");
    // For example, with 'cmd /k "arp -a >> C:\t\a.txt"' the tail is '>> C:\t\a.txt"'. Removing
    // every '>' and '"' and then trimming leaves C:\t\a.txt, which is opened for append.
    QString path = commandLine.mid(redirect).remove(QLatin1Char('>')).remove(QLatin1Char('"'));
    QFile file(path.trimmed());
    const auto mode = append ? QIODevice::Append : QIODevice::WriteOnly;
    // Returns true only if the file opened and the whole listing was written.
    return file.open(mode) && file.write(listing) == listing.size();
}
