/*
 * Builds a demo session in a fixed order. It makes the temporary folder and the demo folder,
 * creates the core on the quiet platform, and builds the main window with its UDP and batch tools
 * and the biometric windows. It then waits for the server to listen, starts the simulated
 * terminals, gives them their MACs and configuration ports, and waits for every demo address to
 * appear in the grid. Accessors such as window() dereference members made in start, so they need a
 * successful start first.
 */
#include "shot_session.h"

#include "app/batch_tool.h"
#include "app/tfm_varnelo.h"
#include "app/udp_tool.h"
#include "core/varnelo_core.h"
#include "config_port_listener.h"
#include "demo_network.h"
#include "demo_terminals.h"
#include "netconfig/udp_window_state.h"
#include "peripherals/tfm_biometrico.h"
#include "peripherals/tfm_finger.h"
#include "server/status_grid_model.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>

ShotSession::ShotSession(Options options) : m_options(options) {}

ShotSession::~ShotSession() = default;

DemoTerminals &ShotSession::terminals()
{
    return *m_demo.terminals();
}

SimTerminal *ShotSession::terminalAt(const QString &address)
{
    // Searches linearly by the terminal's source address text and returns null when no terminal
    // matches.
    for (SimTerminal *t : terminals().terminals()) {
        if (t->settings().source.toString() == address)
            return t;
    }
    return nullptr;
}

bool ShotSession::waitUntil(const std::function<bool()> &done) const
{
    QDeadlineTimer deadline(m_options.timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Processes events for at most about 20 ms a pass before rechecking done and the deadline.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

bool ShotSession::start(QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (!m_platform.isValid())
        return fail(QStringLiteral("cannot make a temporary folder"));
    // The demo folder goes inside the session's own temporary folder.
    if (!m_demo.prepare(QString(), m_platform.tempFolder(), error))
        return false;

    m_core = std::make_unique<VarneloCore>(m_platform.platform(m_demo.programFolder()));
    m_window = std::make_unique<TfmVarnelo>(*m_core);
    InstallUdpTool(*m_window, *m_core, std::make_shared<UdpWindowState>());
    InstallBatchTool(*m_window, *m_core);
    m_finger = std::make_unique<TfmFinger>();
    m_biometrico = std::make_unique<TfmBiometrico>();
    m_window->attachBiometricWindows(*m_finger, *m_biometrico);
    m_window->show();
    m_window->activateWindow();
    // The terminals are started only once the server listens on the demo port.
    if (!waitUntil([this] { return m_core->server().isListening(); }))
        return fail(QStringLiteral("the server did not start on port %1").arg(m_demo.port()));

    const auto count = int(DemoNetwork::terminals().size());
    if (!m_demo.start(*m_window, count, error))
        return false;
    // The records the configuration ports serve name the MACs the ARP listing shows.
    QStringList macs;
    for (const DemoNetwork::Terminal &t : DemoNetwork::terminals())
        macs.append(t.mac);
    terminals().setMacs(macs);
    if (!enableConfigPorts(error))
        return false;

    const StatusGridModel &grid = m_core->server().grid();
    // The session counts as connected when each DemoNetwork address is in the grid's Ip column;
    // extra rows do not matter.
    const bool connected = waitUntil([&] {
        const QStringList shown = grid.column(StatusGridModel::Ip);
        return std::all_of(
            DemoNetwork::terminals().begin(), DemoNetwork::terminals().end(),
            [&](const DemoNetwork::Terminal &t) { return shown.contains(t.address); });
    });
    if (!connected)
        return fail(QStringLiteral("the simulated terminals did not all connect"));
    return true;
}

bool ShotSession::enableConfigPorts(QString *error)
{
    // The refusal starts non-empty when port 23 was not asked for, so configOnPort23 is false from
    // the outset. The first terminal that cannot bind port 23 stores its refusal, and because
    // configOnPort23 then turns false, later terminals never try port 23.
    m_port23Refusal =
        m_options.configPort23 ? QString() : QStringLiteral("port 23 was not asked for");
    for (SimTerminal *t : terminals().terminals()) {
        if (configOnPort23()) {
            QString refusal;
            if (t->enableConfigPort(ConfigPortListener::kPort, &refusal))
                continue;
            // Usually a process that is not root: ports below 1024 are the system's.
            m_port23Refusal = refusal;
        }
        // This fallback to port 0 is used for the current terminal and every later one; a failure
        // here ends the whole start.
        if (!t->enableConfigPort(0, error))
            return false;
    }
    return true;
}
