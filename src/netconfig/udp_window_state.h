#pragma once
// The UDP window's state that outlives any one window: the ping series and the
// send flags persist for the program's run, shared by every window made.

#include <QtGlobal>

struct UdpWindowState
{
    static constexpr int kIdleIntervalMs = 250;
    static constexpr int kAfterSendIntervalMs = 500;

    bool PingRunning = false;
    quint8 PingFailures = 0;
    quint8 PingReplies = 0;
    int PingInterval = kIdleIntervalMs; // Timer1's interval for the next series
    bool ConfigJustSent = false;        // a send awaits the series' confirmation
    bool FirstActivationDone = false;
};
