// The simulator's terminals file, a classroom's terminals one a line.

#include "fuzz_input.h"
#include "terminals_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TerminalsFile file =
        ParseTerminalsFile(FuzzBytes(data, size),
                           QStringLiteral("/nonexistent/classroom.terminals"), SimUnitSettings{});
    // Without allowNetwork no line may lead a terminal off loopback.
    for (const SimUnitSettings &unit : file.units)
        FuzzCheck(unit.terminal.source.isLoopback(), "a terminal off loopback");
    return 0;
}
