#include "app/udp_tool.h"

#include "app/tfm_varnelo.h"
#include "app/windows_paths.h"
#include "netconfig/tfm_udp.h"
#include "netconfig/udp_opening.h"

#include <QFileInfo>

void InstallUdpTool(TfmVarnelo &window, std::shared_ptr<UdpWindowState> state)
{
    TfmVarnelo *main = &window;
    window.setToolFactory(
        ToolWindows::Tool::UdpConfig, [main, state](const TfmVarnelo::ToolRequest &request) {
            const VendorPrefixes &prefixes = main->arp().prefixes();
            const UdpTerminal terminal = UdpConfigTarget(
                request.selectedTerminal, request.selectedMac, request.localAddresses, prefixes);
            TfmUDP::Setup setup{main->platform(),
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
