#pragma once
// A TCP port nobody listens on right now, for a test's own server.

#include <QtGlobal>

// Tried from a random start between low and high, so that tests running side
// by side do not pick the same one; 0 when none is free. The default range
// lies below the kernel's ephemeral ports (32768 on), where client
// connections of tests running alongside would otherwise take a port just
// found free.
[[nodiscard]] quint16 FreeTcpPort(int low = 20000, int high = 32000);
