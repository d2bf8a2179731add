#pragma once
// How a MAC text relates to the maker's ranges, for colouring it in grids.

#include <QString>

class VendorPrefixes;

// Results of ClassifyMac.
inline constexpr int kMacForeign = 0;  // empty, not the maker's, or not a MAC at all
inline constexpr int kMacBlank = 1;    // exactly a prefix followed by zeros
inline constexpr int kMacInRange = 99; // inside one of the maker's ranges

// The first prefix the text begins with decides: the text equal to the prefix
// padded with '0' to 12 digits gives kMacBlank; a hex number between that and
// the prefix padded with 'F' gives kMacInRange; everything else kMacForeign.
[[nodiscard]] int ClassifyMac(const QString &text, const VendorPrefixes &prefixes);
