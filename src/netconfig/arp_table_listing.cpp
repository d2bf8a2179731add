#include "netconfig/arp_table_listing.h"

#include "platform/clock.h"
#include "platform/command_runner.h"

#include <QFile>

ArpTableListing::ArpTableListing(CommandRunner &commands, const Clock &clock, QString tempFolder,
                                 VendorPrefixes prefixes)
    : m_commands(commands), m_clock(clock), m_tempFolder(std::move(tempFolder)),
      m_prefixes(std::move(prefixes))
{
}

void ArpTableListing::ListArpTable(const QStringList &localAddresses, const QString &osKind,
                                   Show show)
{
    if (m_waiting)
        return;
    const QString path = m_tempFolder + QStringLiteral("TEMPMAC.txt");
    const qint64 start = m_clock.tickMs();
    if (QFile::exists(path) || makeListing(path, osKind)) {
        show(readListing(localAddresses, path));
        return;
    }
    // The fallback commands get their time from the moment the listing began;
    // the window stays usable meanwhile.
    const qint64 remaining = std::max<qint64>(0, kFallbackWaitMs - (m_clock.tickMs() - start));
    m_waiting = true;
    m_later(int(remaining), [this, localAddresses, path, show = std::move(show)] {
        m_waiting = false;
        show(readListing(localAddresses, path));
    });
}

QList<ArpWindowLine> ArpTableListing::readListing(const QStringList &localAddresses,
                                                  const QString &path) const
{
    QList<ArpWindowLine> lines;
    for (const QString &text : ArpWindowHeader(localAddresses))
        lines.append({text, false});
    if (!QFile::exists(path)) {
        lines.append({QStringLiteral("Não foi possivel criar tabela!"), false});
        return lines;
    }
    QFile file(path);
    const QByteArray listing = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(path);
    lines.append(ArpWindowEntries(listing, m_prefixes));
    return lines;
}

bool ArpTableListing::makeListing(const QString &path, const QString &osKind)
{
    if (osKind == QLatin1String("Win95") || osKind == QLatin1String("Win98")) {
        // The old systems' shell is started and the file looked for at once.
        m_commands.startHidden(QStringLiteral("command.com /c arp -a >> ") + path);
        return true;
    }
    constexpr int kRunHiddenWaitMs = 996;
    if (m_commands.runHidden(QStringLiteral("cmd /k \"arp -a > %1\"").arg(path), kRunHiddenWaitMs,
                             true))
        return true;
    if (QFile::exists(path))
        return true;
    m_commands.startHidden(QStringLiteral("COMMAND.COM /c arp -a >> ") + path);
    m_commands.startHidden(QStringLiteral("CMD /c arp -a >> ") + path);
    return false;
}
