/*
 * Holds the five MAC prefixes, either the built-in ones or those read from the settings, and
 * matches MAC texts against them in list order. Parsing checks the count, then each entry's length
 * and hex digits. One bad entry discards all five, and the settings read then falls back to the
 * defaults as a whole.
 */
#include "network/vendor_prefixes.h"

#include "platform/ini_profile.h"

#include <array>

namespace {

constexpr std::array<qsizetype, VendorPrefixes::kCount> kLengths{9, 9, 9, 6, 6};

// Accepts only 0-9 and upper-case A-F; parse upper-cases each entry first, so lower-case input
// still passes.
bool isHexDigits(const QString &text)
{
    for (QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool upper = c >= QLatin1Char('A') && c <= QLatin1Char('F');
        if (!digit && !upper)
            return false;
    }
    return true;
}

} // namespace

VendorPrefixes::VendorPrefixes()
    : m_list{QStringLiteral("02A0C1D2E"), QStringLiteral("02A0C1D2F"), QStringLiteral("02A0C1D30"),
             QStringLiteral("02B4E6"), QStringLiteral("06C8F0")}
{
}

std::optional<VendorPrefixes> VendorPrefixes::parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != kCount)
        return std::nullopt;
    QStringList list;
    for (int i = 0; i < kCount; ++i) {
        // " 2b4e6a" becomes "2B4E6A", which fits the fourth or fifth position but fails the
        // nine-digit length of the first three.
        const QString prefix = parts.at(i).trimmed().toUpper();
        if (prefix.size() != kLengths[i] || !isHexDigits(prefix))
            return std::nullopt;
        list.append(prefix);
    }
    return VendorPrefixes(list);
}

VendorPrefixes VendorPrefixes::fromSettings(const IniProfile &settings)
{
    const QString stored =
        settings.readString(QStringLiteral("Config"), QStringLiteral("PrefixosMAC"));
    return parse(stored).value_or(VendorPrefixes());
}

int VendorPrefixes::indexContainedIn(const QString &mac) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        // This is a contains test, not startsWith: a prefix anywhere in the twelve digits counts,
        // and an earlier prefix wins over a later one that also matches.
        if (mac.contains(m_list.at(i)))
            return i;
    }
    return -1;
}

int VendorPrefixes::indexStarting(const QString &text) const
{
    for (int i = 0; i < m_list.size(); ++i) {
        if (text.startsWith(m_list.at(i)))
            return i;
    }
    return -1;
}
