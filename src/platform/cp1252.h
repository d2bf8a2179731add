#pragma once
// Windows-1252 text: every byte a terminal, a file or the settings hold is
// cp1252; widgets show it through these two functions.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace Cp1252 {

// Every byte value maps to one character (0x81, 0x8D, 0x8F, 0x90 and 0x9D map
// to the C1 control of the same value), so decode/encode round-trips all 256.
[[nodiscard]] QString toUnicode(const QByteArray &bytes);

// Characters outside the code page become '?'.
[[nodiscard]] QByteArray fromUnicode(const QString &text);

[[nodiscard]] QChar toUnicode(char byte);
[[nodiscard]] char fromUnicode(QChar ch);

} // namespace Cp1252
