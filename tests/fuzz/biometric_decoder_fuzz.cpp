// One chunk a biometric terminal sends, decoded into the monitoring grid's cells.

#include "fuzz_input.h"
#include "peripherals/biometric_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray chunk = FuzzBytes(data, size);
    const BiometricDecoder::Result result = BiometricDecoder::decode(chunk);
    if (result.fingerprintTemplate)
        FuzzCheck(result.fingerprintTemplate->size() <= chunk.size(), "template outgrew chunk");
    (void)BiometricDecoder::keyCellText(result.returned);
    (void)BiometricDecoder::keyCellText(chunk);
    return 0;
}
