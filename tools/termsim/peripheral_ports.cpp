/*
 * Feeds every chunk the terminal receives through a private display model, then takes what
 * collected on the biometric port 'f' and the graphic port 'v' and empties those logs. Commands go
 * to the biometric module, and its answer goes back over the terminal's connection. When the
 * graphic screen accepts the bytes, the picture is saved as PBM and PNG and announced.
 */
#include "peripheral_ports.h"

#include "sim_terminal.h"

#include <QDir>

namespace {
constexpr char kBiometricPort = 'f';
constexpr char kGraphicPort = 'v';
} // namespace

PeripheralPorts::PeripheralPorts(SimTerminal &terminal, QString pictureDir, QObject *parent)
    : QObject(parent), m_terminal(terminal), m_pictureDir(std::move(pictureDir)),
      m_ports(terminal.settings().rows, terminal.settings().columns,
              terminal.settings().protocol ? DisplayModel::Mode::Protocol
                                           : DisplayModel::Mode::Vt100)
{
    connect(&terminal, &SimTerminal::dataReceived, this, &PeripheralPorts::onData);
    // A sequence cut off by a lost connection does not run into the next one.
    connect(&terminal, &SimTerminal::disconnected, this, [this] { m_ports.resetParser(); });
}

QString PeripheralPorts::picturePath(const QString &suffix) const
{
    return QDir(m_pictureDir)
        .filePath(
            QStringLiteral("terminal-%1-graphic.%2").arg(m_terminal.settings().number).arg(suffix));
}

void PeripheralPorts::onData(const QByteArray &bytes)
{
    m_ports.feed(bytes);
    const QByteArray commands = m_ports.portLog(kBiometricPort);
    const QByteArray picture = m_ports.portLog(kGraphicPort);
    // Because the logs are cleared after each chunk, the modules are given only this chunk's bytes
    // and never earlier ones again.
    m_ports.clearPortLogs();

    const QByteArray answer = m_biometricFitted ? m_biometric.write(commands) : QByteArray();
    if (!answer.isEmpty())
        m_terminal.send(answer);

    // Nothing is saved or signalled unless the graphic screen is fitted and its write returns true
    // for this chunk.
    if (!m_graphicFitted || !m_graphic.write(picture))
        return;
    if (!m_pictureDir.isEmpty()) {
        for (const QString &suffix : {QStringLiteral("pbm"), QStringLiteral("png")}) {
            QString error;
            if (!m_graphic.save(picturePath(suffix), &error))
                emit problem(QStringLiteral("%1: %2").arg(m_terminal.name(), error));
        }
    }
    emit pictureReceived();
}
