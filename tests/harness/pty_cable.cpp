/*
 * Joins two raw, echo-free ptys with a socat process whose links sit in a temporary folder, and
 * kills that process when the cable is destroyed.
 */
#include "harness/pty_cable.h"

#include "harness/loopback_client.h"

#include <QFileInfo>
#include <QStandardPaths>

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
    // socat creates the links itself, so make waits up to ten seconds for both to exist before it
    // reports a pair.
    if (waitUntil([&] { return QFileInfo::exists(pcEnd()) && QFileInfo::exists(terminalEnd()); },
                  10000))
        return true;
    *why = QStringLiteral("socat made no pty pair");
    return false;
}
