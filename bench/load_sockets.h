#pragma once
// Small POSIX helpers the load tool is built from: a monotonic clock, loopback
// terminals bound to their own 127.x.y.z source before they connect, a free
// port, and the resident memory of a process.

#include <cstdint>
#include <string>

namespace Load {

// Milliseconds on the monotonic clock, with fractions.
double nowMs();
// Milliseconds since the epoch, as the program's stall log writes them.
int64_t epochMs();

// A non-blocking TCP socket bound to source, connecting to 127.0.0.1:port;
// -1 when the socket cannot be made or bound.
int connectFrom(const std::string &source, uint16_t port, int receiveBuffer = 0);
// The source address of terminal n (1 to 254) of site s: 127.s.0.n, so each
// terminal of a site has its own last number, as on a real network.
std::string siteAddress(int site, int n);
// A port nobody listens on now.
uint16_t freePort();
// Resident set size of a process in KiB; 0 when it has gone.
long rssKiB(int pid);
// True once a non-blocking connect has finished well.
bool connected(int fd);

} // namespace Load
