/*
 * prepare() picks the folder and a free port and writes the demo's settings. start() then makes
 * the simulated terminals dial that port. The destructor stops the terminals, and the members then
 * go in reverse order: terminals first, the temporary folder last.
 */
#include "app/demo_mode.h"

#include "core/main_settings.h"
#include "app/peripheral_components.h"
#include "app/tfm_varnelo.h"
#include "demo_terminals.h"
#include "platform/ini_profile.h"

#include <QDir>
#include <QTcpServer>

DemoMode::DemoMode() = default;

DemoMode::~DemoMode()
{
    if (m_terminals)
        m_terminals->stop();
}

quint16 DemoMode::freePort()
{
    // Listening on port 0 lets the system choose a free port. Closing the probe releases the port
    // for the server, though another program may take it in between.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::AnyIPv4, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool DemoMode::prepare(const QString &dirOption, const QString &tempRoot, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    if (!dirOption.isEmpty()) {
        const QString path = QDir(dirOption).absolutePath();
        if (!QDir().mkpath(path))
            return fail(QStringLiteral("cannot create the folder %1").arg(path));
        m_program = path + QLatin1Char('/');
    } else {
        // QTemporaryDir fills XXXXXX with random characters and removes the folder when m_tempDir
        // is destroyed.
        const QString root = tempRoot.isEmpty() ? QDir::tempPath() : tempRoot;
        m_tempDir =
            std::make_unique<QTemporaryDir>(QDir(root).filePath(QStringLiteral("demo-XXXXXX")));
        if (!m_tempDir->isValid())
            return fail(QStringLiteral("cannot create a demo folder in %1: %2")
                            .arg(root, m_tempDir->errorString()));
        m_program = m_tempDir->path() + QLatin1Char('/');
    }

    m_port = freePort();
    if (m_port == 0)
        return fail(QStringLiteral("no free TCP port for the demo server"));

    IniProfile profile(m_program + QStringLiteral("varnelo.ini"));
    MainSettings settings(profile);
    // A folder given with --dir keeps what it holds; only the server's start
    // and port are the demo's.
    const bool written = (settings.exists() || settings.writeFirstStart()) &&
                         profile.writeString(MainSettings::kSection, QStringLiteral("PortaTCP"),
                                             QString::number(m_port)) &&
                         settings.writeConnectAuto(true);
    if (!written)
        return fail(QStringLiteral("cannot write the settings file %1")
                        .arg(m_program + QStringLiteral("varnelo.ini")));
    return true;
}

bool DemoMode::start(TfmVarnelo &window, int terminals, QString *error)
{
    // The keys the terminals type are the point of the demo: show them.
    window.peripherals().view().setReceiveTicked(true);
    // The terminals dial m_port from prepare(), so prepare() must have succeeded first.
    m_terminals = std::make_unique<DemoTerminals>(m_port, terminals);
    return m_terminals->start(error);
}
