// The kernel's routing table text (/proc/net/route), searched for gateways.

#include "fuzz_input.h"
#include "platform/network_interfaces.h"

#include <QHostAddress>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Whatever the table text, every value in the result must read as an IPv4 address; an empty
    // result passes.
    const QHash<QString, QString> gateways = parseDefaultGateways(FuzzBytes(data, size));
    for (const QString &gateway : gateways)
        FuzzCheck(QHostAddress(gateway).protocol() == QAbstractSocket::IPv4Protocol,
                  "gateway not an IPv4 address");
    return 0;
}
