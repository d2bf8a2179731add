#include "network/arp_mac_table.h"

#include "network/arp_listing.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/cp1252.h"

#include <QFile>
#include <algorithm>

const QString ArpMacTable::kFailureMarker = QStringLiteral("FALHA ARP");
const QString ArpMacTable::kFileName = QStringLiteral("TEMPMAC.txt");

namespace {

// The listing commands get about this long before their file is looked for.
constexpr qint64 kListingWaitMs = 3000;
constexpr qsizetype kMacDigits = 12;

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

ArpMacTable::ArpMacTable(CommandRunner &commands, const Clock &clock, VendorPrefixes prefixes,
                         QString tempFolder)
    : m_commands(commands), m_clock(clock), m_prefixes(std::move(prefixes)),
      m_tempFolder(std::move(tempFolder))
{
}

QString ArpMacTable::tempFilePath() const
{
    return m_tempFolder + kFileName;
}

void ArpMacTable::deleteTempFile() const
{
    QFile::remove(tempFilePath());
}

bool ArpMacTable::ReadArpTable()
{
    if (hasFailed() || m_waiting)
        return false;
    const QString path = tempFilePath();
    const qint64 start = m_clock.tickMs();
    if (QFile::exists(path) || makeListing(path))
        return finishRead(path);

    // The fallback commands get 3 s from the moment the listing began; the
    // window goes on meanwhile and the read is finished afterwards.
    const qint64 remaining = std::max<qint64>(0, kListingWaitMs - (m_clock.tickMs() - start));
    m_waiting = true;
    m_inRead = true;
    m_later(int(remaining), [this, path] {
        m_waiting = false;
        m_lastRead = finishRead(path);
        if (!m_inRead && m_lateListing)
            m_lateListing();
    });
    m_inRead = false;
    return !m_waiting && m_lastRead;
}

bool ArpMacTable::finishRead(const QString &path)
{
    if (!QFile::exists(path)) {
        m_list.append(kFailureMarker);
        return false;
    }
    m_list.clear();
    readListing(path);
    return true;
}

bool ArpMacTable::makeListing(const QString &path)
{
    if (m_osKind == QLatin1String("Win95") || m_osKind == QLatin1String("Win98")) {
        m_commands.startHidden(QStringLiteral("command.com /c arp -a >> ") + path);
        return false;
    }
    if (m_commands.runHidden(QStringLiteral("cmd /k ") +
                             quoted(QStringLiteral("arp -a > ") + path)))
        return true;
    if (QFile::exists(path))
        return true;
    m_commands.startHidden(QStringLiteral("COMMAND.COM /c arp -a >> ") + quoted(path));
    m_commands.startHidden(QStringLiteral("CMD /c arp -a >> ") + quoted(path));
    return false;
}

void ArpMacTable::readListing(const QString &path)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    file.close();
    // The listing is transient: it goes as soon as it has been read.
    QFile::remove(path);

    for (const QByteArray &raw : bytes.split('\n')) {
        const ArpListingLine line = ParseArpListingLine(Cp1252::toUnicode(raw));
        if (line.kind == ArpListingLine::Kind::End)
            break;
        if (line.kind == ArpListingLine::Kind::Entry && m_prefixes.containedIn(line.mac))
            m_list.append(line.entry());
    }
}

int ArpMacTable::FindArpEntry(const QString &ip) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        const QString &entry = m_list.at(i);
        const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
        // An entry without ';' (the failure marker) is compared whole, as its
        // address part is all of it.
        if (QStringView(entry).left(semicolon < 0 ? entry.size() : semicolon) == ip)
            return i;
    }
    return -1;
}

QString ArpMacTable::macAt(int index) const
{
    if (index < 0 || index >= m_list.size())
        return {};
    const QString &entry = m_list.at(index);
    const qsizetype semicolon = entry.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? QString() : entry.mid(semicolon + 1, kMacDigits);
}

bool ArpMacTable::failedFirst() const
{
    return !m_list.isEmpty() && m_list.first() == kFailureMarker;
}
