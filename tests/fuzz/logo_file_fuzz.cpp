// A logo file's text as a technician picks it.

#include "fuzz_input.h"
#include "tcpconfig/logo_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const LogoFile::Values values = LogoFile::parse(FuzzBytes(data, size));
    FuzzCheck(values.bytes.size() <= LogoFile::kBytes, "more values than a logo holds");
    FuzzCheck(values.complete == (values.bytes.size() == LogoFile::kBytes), "complete flag");
    return 0;
}
