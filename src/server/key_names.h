#pragma once
// Names of the terminal keys that are echoed to its display as text: arrow
// keys ("SA ", "SB ", ...) and function keys ("F0 " to "F10 "), the function
// keys in either of their two encodings.

#include <QByteArray>

// The name echoed for a chunk that is exactly one key's code; any other chunk
// is returned unchanged.
[[nodiscard]] QByteArray KeyName(const QByteArray &data);
