#pragma once
// Checks and edits on IPv4 address texts as the network windows type them:
// only dots and groups are looked at, never the values of the numbers.

#include <QString>
#include <QStringList>
#include <optional>

// 5 when the text holds "..", otherwise the number of '.'; 90 more when the
// text ends with '.'; 0 for an empty text. A text is taken as an address
// exactly when this gives 3.
[[nodiscard]] int IpDotShape(const QString &text);
[[nodiscard]] inline bool hasAddressShape(const QString &text)
{
    return IpDotShape(text) == 3;
}

// Both texts non-empty, a holding at least three dots, and b equal to a up to
// and including a's third dot.
[[nodiscard]] bool SameNetwork(const QString &a, const QString &b);

// The text up to and including its last '.', blanks trimmed; empty without '.'.
[[nodiscard]] QString NetworkPrefix(const QString &address);

// The terminal address moved onto the PC address's network: the PC's prefix
// followed by up to three characters after the terminal address's last '.'.
// Nothing when either text is empty or the terminal address is not shaped as
// an address (a trailing dot is allowed: the user completes the last group).
[[nodiscard]] std::optional<QString> MoveToNetwork(const QString &terminal,
                                                   const QString &pcAddress);

// The first local address on the terminal's network (same NetworkPrefix);
// the first local address when none is, or the terminal text has no '.'.
[[nodiscard]] QString LocalAddressFor(const QString &terminal, const QStringList &localAddresses);
