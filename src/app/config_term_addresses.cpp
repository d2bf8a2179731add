/*
 * Picks the list the configuration terminal opens with and which entry is selected. Empty entries
 * are dropped from either source.
 */
#include "app/config_term_addresses.h"

namespace {

QStringList nonEmpty(const QStringList &texts)
{
    QStringList kept;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            kept.append(text);
    }
    return kept;
}

} // namespace

AddressChoice ConfigTermAddresses(const QStringList &gridAddresses, const QString &selectedTerminal,
                                  const QStringList &localAddresses)
{
    AddressChoice choice;
    if (!selectedTerminal.isEmpty()) {
        choice.items = nonEmpty(gridAddresses);
        // indexOf gives -1 when the selected terminal is not among the kept grid addresses, which
        // is AddressChoice's value for none.
        choice.selected = static_cast<int>(choice.items.indexOf(selectedTerminal));
    } else {
        choice.items = nonEmpty(localAddresses);
        choice.selected = choice.items.isEmpty() ? -1 : 0;
    }
    return choice;
}
