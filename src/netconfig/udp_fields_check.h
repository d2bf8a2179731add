#pragma once
// The checks the UDP window makes before it sends a network configuration: the
// fields' shapes, then whether the addresses can reach each other.

#include "network/net_config_frame.h"

#include <QString>

class VendorPrefixes;

inline constexpr qsizetype kMacDigits = 12;

// The first problem with the fields, as the window reports it; empty when
// none. The Wi-Fi name and password may stay empty.
[[nodiscard]] QString ValidateUdpFields(const NetConfigFields &fields,
                                        const VendorPrefixes &prefixes);

// The first address field whose text is not read as an address by every
// reader (octets above 255, leading zeros), naming it; empty when none. The
// shape check above lets such texts through.
[[nodiscard]] QString CheckStrictAddresses(const NetConfigFields &fields);

// A warning when the terminal would not reach the host (empty when fine).
// With a gateway given and the terminal on the host's own network, the gateway
// becomes "0.0.0.0": such a terminal is configured without one.
[[nodiscard]] QString CheckAddressFamilies(NetConfigFields &fields);
