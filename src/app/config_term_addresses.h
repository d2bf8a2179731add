#pragma once
// The address list the configuration terminal opens with: the terminals in the
// status grid when one is selected, else the PC's own addresses.

#include <QString>
#include <QStringList>

struct AddressChoice
{
    QStringList items;
    int selected = -1; // index into items, -1 when none matches
};

// With a selected terminal: every non-empty address of the grid's column 1,
// the selected terminal's entry chosen. Without one: every non-empty local
// address, the first chosen.
[[nodiscard]] AddressChoice ConfigTermAddresses(const QStringList &gridAddresses,
                                                const QString &selectedTerminal,
                                                const QStringList &localAddresses);
