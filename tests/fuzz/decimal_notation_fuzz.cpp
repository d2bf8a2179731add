// Command texts in decimal notation, typed or read from the command list.

#include "fuzz_input.h"
#include "peripherals/decimal_notation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = FuzzBytes(data, size);
    (void)DecimalNotation::decode(text);
    // Bytes written back as text read as the same bytes (a typed "<65>" is
    // kept as typed by the encoding, so it reads as "A": that is the notation).
    const std::optional<QByteArray> again = DecimalNotation::decode(DecimalNotation::encode(text));
    if (!text.contains('<'))
        FuzzCheck(again && *again == text, "encoded bytes do not decode to themselves");
    return 0;
}
