// The simulator's script file, one command a line.

#include "fuzz_input.h"
#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    // The first byte sets 1..8 terminals; an empty input gives 1.
    const int terminals = 1 + input.byte() % 8;
    int number = 0;
    for (const QByteArray &line : input.rest().split('\n')) {
        // Lines are numbered from 1; a parsed command must carry no error, a terminal in
        // 0..terminals and a time within kMaxScriptMs.
        const ParsedLine parsed = parseScriptLine(line, ++number, terminals);
        if (!parsed.command)
            continue;
        FuzzCheck(parsed.error.isEmpty(), "a command with an error");
        FuzzCheck(parsed.command->terminal >= 0 && parsed.command->terminal <= terminals,
                  "terminal number out of range");
        FuzzCheck(parsed.command->ms <= kMaxScriptMs, "time beyond the script's limit");
    }
    return 0;
}
