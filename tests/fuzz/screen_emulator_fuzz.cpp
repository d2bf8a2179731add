// The configuration terminal's screen fed with one connection's reads.

#include "fuzz_input.h"
#include "network/screen_emulator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    ScreenEmulator screen;
    // Checked after every chunk, not only at the end, so a cursor or row leaving bounds partway
    // through is caught.
    for (const QByteArray &chunk : input.chunks()) {
        (void)screen.receive(chunk);
        FuzzCheck(screen.row() >= 1 && screen.row() <= ScreenEmulator::kRows, "cursor row");
        // The column may rest at kColumns + 1, one past the last cell, while every row keeps full
        // width.
        FuzzCheck(screen.column() >= 1 && screen.column() <= ScreenEmulator::kColumns + 1,
                  "cursor column");
        FuzzCheck(screen.lines().size() == ScreenEmulator::kRows, "row count");
        for (const QByteArray &line : screen.lines())
            FuzzCheck(line.size() == ScreenEmulator::kColumns, "row width");
    }
    return 0;
}
