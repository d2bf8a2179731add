#include "harness/free_port.h"

#include <QRandomGenerator>
#include <QTcpServer>

quint16 FreeTcpPort()
{
    constexpr int kLow = 20000;
    constexpr int kSpan = 30000;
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
