/*
 * Shapes the PC's resolved addresses into four display entries, last resolved first with blanks at
 * the end, and joins them for the status bar.
 */
#include "network/local_address_slots.h"

QStringList FillLocalAddresses(const QStringList &resolved)
{
    QStringList taken = resolved.mid(0, kLocalAddressSlots);
    QStringList entries;
    for (auto it = taken.crbegin(); it != taken.crend(); ++it) {
        if (!it->isEmpty())
            entries.append(*it);
    }
    while (entries.size() < kLocalAddressSlots)
        entries.append(QString());
    return entries;
}

QString JoinLocalAddresses(const QStringList &entries)
{
    QString text;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        text += entries.at(i);
        // Because blanks sit at the end, {"A","B","",""} gives "A\B" with no trailing separator.
        if (i + 1 < entries.size() && !entries.at(i + 1).isEmpty())
            text += QLatin1Char('\\');
    }
    return text;
}
