#pragma once
// Measurement hooks for the benchmarks, off unless the environment asks: with
// VARNELO_STALL_LOG naming a file, a 10 ms timer writes every 100 ms how late
// it ran at worst (the longest stall of the user-interface thread), with the
// memo's line count, the grid's filled rows and the lines ever added to the
// memo (trimmed ones included); with VARNELO_BENCH_TERMINATOR
// set, "Recebe Dados" is ticked and the terminator typed in, as a technician
// reading bar codes would.

class QWidget;

namespace BenchProbe {

// Looks at the environment and starts what it asks for on window.
void startFromEnvironment(QWidget *window);

} // namespace BenchProbe
