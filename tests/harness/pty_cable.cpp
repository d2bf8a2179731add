#include "harness/pty_cable.h"

#include "harness/loopback_client.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>

PtyCable::~PtyCable()
{
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.kill();
        m_socat.waitForFinished(5000);
    }
}

bool PtyCable::make(QString *why)
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty()) {
        *why = QStringLiteral("socat is not installed; the pty pair cannot be made");
        return false;
    }
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"),
                  {QStringLiteral("pty,raw,echo=0,link=") + pcEnd(),
                   QStringLiteral("pty,raw,echo=0,link=") + terminalEnd()});
    if (waitUntil([&] { return QFileInfo::exists(pcEnd()) && QFileInfo::exists(terminalEnd()); },
                  10000))
        return true;
    *why = QStringLiteral("socat made no pty pair");
    return false;
}

quint16 FreeTcpPort(int low, int high)
{
    const int span = high - low;
    const int start = QRandomGenerator::global()->bounded(span);
    for (int i = 0; i < span; i += 7) {
        const auto port = static_cast<quint16>(low + (start + i) % span);
        QTcpServer probe;
        if (probe.listen(QHostAddress::AnyIPv4, port))
            return port;
    }
    return 0;
}
