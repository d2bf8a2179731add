#pragma once
// The configuration window's list of known terminal addresses: how it is made
// when the window opens and how it is kept in the settings file between runs.

#include <QString>
#include <QStringList>

class IniProfile;

namespace RecentAddresses {

inline const QString kSection = QStringLiteral("NKConfig");
// Recent addresses read back when the window opens, and the most the list
// takes from them.
inline constexpr int kKeysRead = 10;
inline constexpr int kListLimit = 10;

// The address list of a new window: the main window's terminal addresses from
// its second row on (gridColumn holds the address column of every row, from
// the top, empty cells included), then the recent addresses not yet listed
// while the list has fewer than kListLimit items; when that leaves the list
// empty, this computer's own addresses. The last item is the one selected.
[[nodiscard]] QStringList initialList(const QStringList &gridColumn, const QStringList &recent,
                                      const QStringList &hostAddresses);

// The values of keys "0" to "9", in key order; missing keys read as empty.
[[nodiscard]] QStringList read(const IniProfile &settings);
// Replaces the section with the addresses under keys "0", "1", ... in list
// order, however many there are. False when the file could not be written.
[[nodiscard]] bool write(IniProfile &settings, const QStringList &addresses);
// Erases the section.
[[nodiscard]] bool clear(IniProfile &settings);

} // namespace RecentAddresses
