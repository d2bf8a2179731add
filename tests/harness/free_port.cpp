#include "harness/free_port.h"

#include <QRandomGenerator>
#include <QTcpServer>

quint16 FreeTcpPort()
{
    // Below the kernel's ephemeral range (32768 on), where client connections
    // of tests running alongside would otherwise take a port just found free.
    constexpr int kLow = 20000;
    constexpr int kSpan = 12000;
    constexpr int kStep = 7;
    const int start = QRandomGenerator::global()->bounded(kSpan);
    for (int i = 0; i < kSpan; i += kStep) {
        const auto candidate = static_cast<quint16>(kLow + (start + i) % kSpan);
        QTcpServer probe;
        if (probe.listen(QHostAddress::AnyIPv4, candidate))
            return candidate;
    }
    return 0;
}
