#pragma once
// A TCP port nobody listens on right now, for a test's own server.

#include <QtGlobal>

// Tried from a random start between 20000 and 32000, so that tests running
// side by side do not pick the same one; 0 when none is free.
[[nodiscard]] quint16 FreeTcpPort();
