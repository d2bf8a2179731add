/*
 * Probes ports by briefly listening on them; the probe closes when it leaves scope, which leaves
 * the port free for the caller.
 */
#include "harness/free_port.h"

#include <QRandomGenerator>
#include <QTcpServer>

quint16 FreeTcpPort(int low, int high)
{
    constexpr int kStep = 7;
    const int span = high - low;
    if (low < 1 || span <= 0 || high > 65536)
        return 0;
    const int start = QRandomGenerator::global()->bounded(span);
    for (int i = 0; i < span; i += kStep) {
        // With low 20000, high 32000 and start 11995, the tries are 31995, then 20002, 20009 and
        // so on; high itself is never tried.
        const auto candidate = static_cast<quint16>(low + (start + i) % span);
        QTcpServer probe;
        if (probe.listen(QHostAddress::AnyIPv4, candidate))
            return candidate;
    }
    return 0;
}
