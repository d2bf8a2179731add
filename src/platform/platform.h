#pragma once
// The bundle of OS facilities a window or component is handed at construction.
// main() fills it with the real implementations, tests with fakes.

#include "platform/folders.h"

class Prompts;
class IcmpEcho;
class Desktop;
class HostInfo;
class Clock;

struct Platform
{
    Prompts *prompts = nullptr;
    IcmpEcho *icmp = nullptr;
    Desktop *desktop = nullptr;
    HostInfo *host = nullptr;
    Clock *clock = nullptr;
    Folders folders;
};
