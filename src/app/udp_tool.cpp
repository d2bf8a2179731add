/*
 * Registers the UDP Config factory on the main window. Each call picks the target terminal from
 * the request's selection, builds a TfmUDP over the shared state and opens it.
 */
#include "app/udp_tool.h"

#include "app/tfm_varnelo.h"
#include "app/windows_paths.h"
#include "core/varnelo_core.h"
#include "netconfig/tfm_udp.h"
#include "netconfig/udp_opening.h"

#include <QFileInfo>

void InstallUdpTool(TfmVarnelo &window, VarneloCore &core, std::shared_ptr<UdpWindowState> state)
{
    // The factory keeps plain pointers, so the window and the core must outlive every call of it.
    TfmVarnelo *main = &window;
    VarneloCore *shared = &core;
    window.setToolFactory(
        ToolWindows::Tool::UdpConfig, [main, shared, state](const TfmVarnelo::ToolRequest &request) {
            const VendorPrefixes &prefixes = shared->arp().prefixes();
            const UdpTerminal terminal = UdpConfigTarget(
                request.selectedTerminal, request.selectedMac, request.localAddresses, prefixes);
            // C:\Pelmora is checked at /Pelmora through LocalPathOf. The two callbacks reopen the
            // TCP and terminal tools through the main window's own menu slots.
            TfmUDP::Setup setup{shared->platform(),
                                prefixes,
                                request.localAddresses,
                                QFileInfo(LocalPathOf(QStringLiteral("C:\\Pelmora"))).isDir(),
                                [main] { main->TCPConfig1Click(); },
                                [main] { main->ConfigTerm1Click(); }};
            auto *udp = new TfmUDP(std::move(setup), *state);
            udp->OpenUdpWindow(terminal.ip, terminal.mac);
            return udp;
        });
}
