// A fingerprint template received from a reader, shown as minutiae and hex.

#include "fuzz_input.h"
#include "peripherals/fmr_template.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray record = FuzzBytes(data, size);
    (void)FmrTemplate::minutiaeTable(record);
    const QString dump = FmrTemplate::hexDump(record);
    FuzzCheck(dump.size() >= record.size() * 2, "hex dump lost bytes");
    return 0;
}
