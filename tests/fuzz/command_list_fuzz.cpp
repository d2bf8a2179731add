// The command list file a technician edits by hand and loads into the console.

#include "fuzz_input.h"
#include "peripherals/command_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const CommandList::Entries entries = CommandList::parse(FuzzBytes(data, size));
    if (entries.failed)
        return 0;
    // A list saved again loads as the same number of commands.
    const CommandList::Entries again = CommandList::parse(CommandList::write(entries.commands));
    FuzzCheck(again.commands.size() == entries.commands.size(), "saved list changed length");
    return 0;
}
