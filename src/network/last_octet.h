#pragma once
// The last number of an address text, which indexes per-terminal state and
// bounds the finder's sweep.

#include <QString>

inline constexpr int kOctetLimit = 256;

// The number after the last '.' of an address text; 0 when there is none or
// it is not a number from 0 to 255.
[[nodiscard]] int LastOctet(const QString &address);
