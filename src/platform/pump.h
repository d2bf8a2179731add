#pragma once
// Waits that keep the window alive: pending events (socket notifications, timer
// ticks, repaints) run while the caller waits.

// Returns after ms milliseconds, having processed events all the while.
void PumpMessagesFor(int ms);

// Processes the events that are pending now, then returns.
void PumpMessages();
