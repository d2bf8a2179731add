// Printer status replies as a terminal sends them: frames counted never past
// the chunk (only the last may lack its fifth byte).

#include "fuzz_input.h"
#include "server/printer_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray chunk = FuzzBytes(data, size);
    const PrinterReplies::Count count = PrinterReplies::count(chunk);
    FuzzCheck(count.acknowledgements >= 0 && count.others >= 0, "negative count");
    FuzzCheck(qsizetype(count.acknowledgements + count.others) * PrinterReplies::kFrameSize <=
                  chunk.size() + 1,
              "more frames than bytes");
    (void)PrinterReplies::startsChunk(chunk);
    return 0;
}
