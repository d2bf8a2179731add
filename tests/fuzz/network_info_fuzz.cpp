// An "ipconfig /all" listing searched for one of the PC's addresses.

#include "fuzz_input.h"
#include "network/network_info.h"

#include <QString>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QString address = QString::fromLatin1(input.chunk());
    const QStringList lines = QString::fromLatin1(input.rest()).split(QLatin1Char('\n'));
    (void)ParseNetworkInfo(lines, address);
    (void)ParseNetworkInfo(lines, QStringLiteral("192.168.0.10"));
    return 0;
}
