#pragma once
// The one reading of an IPv4 address typed or stored as text: four decimal
// numbers 0-255 joined by dots, no leading zeros, nothing before or after.
// Other readers disagree on texts such as "127.0.0.010" (octal for some,
// refused by others), so every socket address comes from here.

#include <QString>
#include <QStringView>
#include <optional>

// The address in host byte order, or nothing when the text is not exactly
// such an address.
[[nodiscard]] std::optional<quint32> parseIpv4(QStringView text);

// What is wrong with a field that should hold an address, naming the field
// as the user knows it; empty when the text reads as an address.
[[nodiscard]] QString ipv4FieldProblem(const QString &fieldName, const QString &text);
