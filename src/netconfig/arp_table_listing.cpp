#include "netconfig/arp_table_listing.h"

#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/pump.h"

#include <QFile>

ArpTableListing::ArpTableListing(CommandRunner &commands, const Clock &clock, QString tempFolder,
                                 VendorPrefixes prefixes)
    : m_commands(commands), m_clock(clock), m_tempFolder(std::move(tempFolder)),
      m_prefixes(std::move(prefixes)), m_pump([](int ms) { PumpMessagesFor(ms); })
{
}

QList<ArpWindowLine> ArpTableListing::ListArpTable(const QStringList &localAddresses,
                                                   const QString &osKind)
{
    QList<ArpWindowLine> lines;
    for (const QString &text : ArpWindowHeader(localAddresses))
        lines.append({text, false});
    const QString path = m_tempFolder + QStringLiteral("TEMPMAC.txt");
    if (!QFile::exists(path))
        makeListing(path, osKind);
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

void ArpTableListing::makeListing(const QString &path, const QString &osKind)
{
    const qint64 start = m_clock.tickMs();
    if (osKind == QLatin1String("Win95") || osKind == QLatin1String("Win98")) {
        m_commands.startHidden(QStringLiteral("command.com /c arp -a >> ") + path);
        return;
    }
    constexpr int kRunHiddenWaitMs = 996;
    if (m_commands.runHidden(QStringLiteral("cmd /k \"arp -a > %1\"").arg(path), kRunHiddenWaitMs,
                             true))
        return;
    if (QFile::exists(path))
        return;
    m_commands.startHidden(QStringLiteral("COMMAND.COM /c arp -a >> ") + path);
    m_commands.startHidden(QStringLiteral("CMD /c arp -a >> ") + path);
    for (qint64 elapsed = m_clock.tickMs() - start; elapsed < kFallbackWaitMs;
         elapsed = m_clock.tickMs() - start)
        m_pump(int(kFallbackWaitMs - elapsed));
}
