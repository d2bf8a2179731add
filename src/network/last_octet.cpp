/*
 * Reads the number after the last dot. It gives 0 for a text with no dot, for a last group that is
 * not one to three decimal digits, and for a value at or above kOctetLimit.
 */
#include "network/last_octet.h"

int LastOctet(const QString &address)
{
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    const QStringView digits = QStringView(address).mid(dot + 1);
    if (digits.isEmpty() || digits.size() > 3)
        return 0;
    int value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value < kOctetLimit ? value : 0;
}
