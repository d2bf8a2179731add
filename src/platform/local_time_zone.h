#pragma once
// Local time without a file system lookup per reading.
//
// With TZ unset, the C library looks at /etc/localtime again on every local
// time conversion, and QDateTime::currentDateTime() converts on every call: a
// stat() for each key a terminal sends, since every key is time-stamped. Naming
// the same file in TZ once, at start, makes the library read it once; the zone
// is the one the system has, and a zone changed while the program runs is
// picked up at its next start. A TZ the user set is left as it is.

// Call before the first local time is read (at the top of main).
void SettleLocalTimeZone();
