#include "tcpconfig/recent_addresses.h"

#include "platform/ini_profile.h"

namespace RecentAddresses {

QStringList initialList(const QStringList &gridColumn, const QStringList &recent,
                        const QStringList &hostAddresses)
{
    // The grid's first row is left out although it lists a terminal like the
    // others; the list has always been made that way and technicians know it.
    QStringList list = gridColumn.mid(1);
    for (const QString &address : recent) {
        if (list.size() >= kListLimit)
            break;
        if (!address.isEmpty() && !list.contains(address))
            list.append(address);
    }
    if (list.isEmpty())
        list = hostAddresses;
    return list;
}

QStringList read(const IniProfile &settings)
{
    QStringList addresses;
    for (int key = 0; key < kKeysRead; ++key)
        addresses.append(settings.readString(kSection, QString::number(key)));
    return addresses;
}

bool write(IniProfile &settings, const QStringList &addresses)
{
    bool written = settings.eraseSection(kSection);
    for (qsizetype i = 0; i < addresses.size(); ++i)
        written = settings.writeString(kSection, QString::number(i), addresses.at(i)) && written;
    return written;
}

bool clear(IniProfile &settings)
{
    return settings.eraseSection(kSection);
}

} // namespace RecentAddresses
