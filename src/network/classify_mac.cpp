/*
 * Classifies a MAC text against the first vendor prefix it begins with. The text is compared
 * exactly with the prefix padded with zeros, and otherwise parsed as hex and bounded by the prefix
 * padded with zeros and with 'F'.
 */
#include "network/classify_mac.h"

#include "network/vendor_prefixes.h"

#include <cctype>

namespace {

constexpr int kMacDigits = 12;

} // namespace

int ClassifyMac(const QString &text, const VendorPrefixes &prefixes)
{
    if (text.isEmpty())
        return kMacForeign;
    const int index = prefixes.indexStarting(text);
    if (index < 0)
        return kMacForeign;
    const QString &prefix = prefixes.list().at(index);
    // Example: prefix "0050C2" gives a low of "0050C2000000" and a high of "0050C2FFFFFF".
    const QString low = prefix.leftJustified(kMacDigits, QLatin1Char('0'));
    if (text == low)
        return kMacBlank;
    const QString high = prefix.leftJustified(kMacDigits, QLatin1Char('F'));

    // Only plain hex digits count as a number (no blanks, signs or "0x").
    for (QChar c : text) {
        if (!isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 0x7F)
            return kMacForeign;
    }
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    // A text with more hex digits than fit in 64 bits fails here.
    if (!ok)
        return kMacForeign;
    const qulonglong lowValue = low.toULongLong(nullptr, 16);
    const qulonglong highValue = high.toULongLong(nullptr, 16);
    // The low value itself was already returned as blank, so in range starts one above it, for
    // example 0050C2000001.
    return (lowValue <= value && value <= highValue) ? kMacInRange : kMacForeign;
}
