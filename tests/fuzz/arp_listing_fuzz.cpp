// Lines of an "arp -a" listing as the system writes them into a file.

#include "fuzz_input.h"
#include "network/arp_listing.h"
#include "platform/cp1252.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray listing = FuzzBytes(data, size);
    for (const QByteArray &line : listing.split('\n')) {
        const ArpListingLine parsed = ParseArpListingLine(QString::fromLatin1(line));
        if (parsed.kind == ArpListingLine::Kind::Entry)
            FuzzCheck(!parsed.mac.contains(QLatin1Char('-')), "MAC kept a dash");
    }
    return 0;
}
