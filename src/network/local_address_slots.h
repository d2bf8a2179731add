#pragma once
// The PC's own IPv4 addresses as the main window keeps them: four entries,
// filled ones first, and their one-line form for the status bar.

#include <QStringList>

inline constexpr int kLocalAddressSlots = 4;

// The first four of the resolved addresses, stored last-first (the last one
// obtained goes into the first entry), empty texts skipped; always four entries.
[[nodiscard]] QStringList FillLocalAddresses(const QStringList &resolved);

// The entries in order, '\' between an entry and the next when the next is not
// empty: "192.168.0.10\10.0.0.5".
[[nodiscard]] QString JoinLocalAddresses(const QStringList &entries);
