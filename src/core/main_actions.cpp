/*
 * Runs start-up, activation, the main menu's items and the close against the core, and reports
 * each result through the MainView that the window implements. startUp() comes first. activated()
 * may then start the server when Conecta Auto is ticked, and FormDestroy() acts only once. The
 * tool items take their target from toolContext().
 */
#include "core/main_actions.h"

#include "core/main_settings.h"
#include "core/main_view.h"
#include "core/varnelo_core.h"
#include "network/local_address_slots.h"
#include "network/vendor_prefixes.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/prompts.h"
#include "server/log_exports.h"
#include "server/status_grid_model.h"
#include "server/terminal_server.h"

#include <QFile>
#include <QSysInfo>

MainActions::MainActions(Parts parts)
    : m_core(parts.core), m_view(parts.view), m_pelmoraFile(std::move(parts.pelmoraFile)),
      m_saveReport(std::move(parts.saveReport))
{
}

bool MainActions::pelmoraFilePresent() const
{
    // An empty path counts as absent without touching the file system.
    return !m_pelmoraFile.isEmpty() && QFile::exists(m_pelmoraFile);
}

std::optional<MainSettingsValues> MainActions::startUp()
{
    // The Pelmora item is set before the core starts, so it shows even when the start fails.
    m_view.showPelmoraItem(pelmoraFilePresent());
    // The shared state, the PC's addresses, the settings and the first ARP read.
    const bool started = m_core.start();
    m_view.showLocalAddresses(JoinLocalAddresses(m_core.session().LocalAddresses));
    if (!started) {
        m_view.showSettingsWriteError(QStringLiteral("Erro ao escrever no arquivo de configuração em:\r") +
                                      m_core.platform().folders.program +
                                      VarneloCore::kSettingsWriteFix);
        return std::nullopt;
    }
    // applySettings returns the values in effect. They go to the view with the vendor prefixes
    // read from the same settings.
    const MainSettingsValues values = m_core.applySettings();
    m_view.showSettings(values, VendorPrefixes::fromSettings(m_core.settings()));
    return values;
}

void MainActions::activated()
{
    // The flag is set only by a failed start in FormActivate and is cleared here, so exactly one
    // activation is skipped and the one after it tries again.
    if (m_skipNextActivation) {
        m_skipNextActivation = false;
        return;
    }
    FormActivate();
}

void MainActions::FormActivate()
{
    // This is set before the checks, so an activation with Conecta Auto unticked still counts.
    m_activatedOnce = true;
    // Nothing happens when Conecta Auto is off or the server already runs, so repeated activations
    // do not restart it.
    if (!m_view.connectAutoTicked() || m_core.server().ServerStarted())
        return;
    if (!startServer())
        m_skipNextActivation = true;
}

bool MainActions::startServer()
{
    TerminalServer &server = m_core.server();
    server.BtIniciarClick();
    return server.ServerStarted();
}

void MainActions::FormDestroy()
{
    // m_closed is set before any step runs, so a call that arrives during the close also returns
    // here.
    if (m_closed)
        return;
    m_closed = true;
    m_view.closeToolWindows();
    const MainView::Closing closing = m_view.closing();
    // Failures while closing are not reported: the program is ending.
    if (closing.settings) {
        // Settings are written only when the view supplies them; with none, the file stays as it
        // is.
        MainSettings(m_core.settings())
            .writeOnClose(closing.settings->comPort, closing.settings->tcpPort,
                          closing.settings->protocol);
    }
    if (closing.exportLogCsv)
        m_core.logs().SalvarLogcsv1Click();
    m_core.shutdown(closing.logTicked);
}

void MainActions::BtSairClick()
{
    TerminalServer &server = m_core.server();
    // Only a listening server is closed; the connections already made stay open.
    if (server.isListening())
        server.closeListening();
    m_view.endApplication();
}

void MainActions::Sair1Click()
{
    m_core.stopServing();
    m_view.endApplication();
}

void MainActions::Diretrio1Click()
{
    m_core.platform().desktop->openFolder(m_core.platform().folders.program);
}

void MainActions::GerenciadorDispositivo1Click()
{
    m_core.platform().desktop->runTool(Desktop::Tool::DeviceManager);
}

void MainActions::Pelmora1Click()
{
    // The same file whose presence shows the item: the local one, not the
    // Windows spelling, which names nothing here.
    m_core.platform().desktop->openFile(m_pelmoraFile);
}

void MainActions::NetInfo1Click()
{
    m_core.platform().desktop->runTool(Desktop::Tool::NetworkConnections);
}

void MainActions::Relatorio1Click()
{
    if (!m_saveReport)
        return;
    const Platform &platform = m_core.platform();
    (void)m_saveReport(
        m_core.journal(),
        {platform.clock->now(), QSysInfo::machineHostName(), m_core.session().LocalAddresses},
        *platform.prompts, platform.folders.program);
}

void MainActions::ConectaAuto1Click(bool ticked)
{
    (void)MainSettings(m_core.settings()).writeConnectAuto(ticked);
}

void MainActions::DesativarAutoTeste1Click(bool ticked)
{
    (void)MainSettings(m_core.settings()).writeAutoTestWifi(ticked);
}

void MainActions::Parar1Click(bool ticked)
{
    m_core.setStatusActive(ticked);
    m_view.showStatusActive(ticked);
}

MainActions::ToolContext MainActions::toolContext() const
{
    ToolContext context;
    TerminalServer &server = m_core.server();
    context.selectedTerminal = server.SelectedTerminal();
    // The MAC is looked up only for a selected terminal; with none, both strings stay empty.
    if (!context.selectedTerminal.isEmpty())
        context.selectedMac = server.grid().macOf(context.selectedTerminal);
    context.localAddresses = m_core.session().LocalAddresses;
    context.gridAddresses = server.grid().column(StatusGridModel::Ip);
    return context;
}
