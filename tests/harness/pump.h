#pragma once
// Waits for tests: pending events (socket notifications, timer ticks,
// repaints) run while the test waits. The program itself never waits this way;
// its waits resume from timers.

// Returns after ms milliseconds, having processed events all the while.
void PumpMessagesFor(int ms);

// Processes the events that are pending now, then returns.
void PumpMessages();
