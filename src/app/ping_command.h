#pragma once
// varnelo --ping ADDRESS: one ICMP echo, sent the way the status poll sends
// them, with its outcome printed and told by the exit code. It shows from a
// shell whether this user's Varnelo can ping (the capability the package
// grants, or the kernel's ping_group_range), without a display.

#include <QString>
#include <cstdio>

class IcmpEcho;

namespace PingCommand {

inline constexpr int kAnswered = 0;
inline constexpr int kNoAnswer = 1;
inline constexpr int kBadAddress = 2;
inline constexpr int kUnavailable = 3;
// The status poll's own wait for one echo.
inline constexpr int kTimeoutMs = 2000;

// Sends one echo to address through icmp and writes the outcome, the answer
// to out and every failure to err; returns one of the exit codes above.
int run(IcmpEcho &icmp, const QString &address, std::FILE *out, std::FILE *err);

// The same through this PC's own ICMP service.
int runOnThisPc(const QString &address);

} // namespace PingCommand
