/*
 * Makes the batch-configuration menu action open the batch window through the tool-window manager.
 * The window is built by a factory that reads the server grid's current terminal each time it
 * runs.
 */
#include "app/batch_tool.h"

#include "app/main_menu.h"
#include "app/tfm_varnelo.h"
#include "core/varnelo_core.h"
#include "server/terminal_server.h"
#include "tcpconfig/tfm_config_lote.h"

#include <QAction>

void InstallBatchTool(TfmVarnelo &window, VarneloCore &core)
{
    TfmVarnelo *main = &window;
    VarneloCore *shared = &core;
    // The window deletes itself when closed, so each opening takes the grid's
    // selection of that moment.
    QObject::connect(window.menu().ConfiguraoemLote1, &QAction::triggered, main, [main, shared] {
        // The factory puts at most one terminal in the list, and none when the server reports no
        // selection. The window is handed a pointer to the shared session's write reports, not a
        // copy of them.
        main->toolWindows().show(ToolWindows::Tool::BatchConfig, [shared]() -> QWidget * {
            QStringList selected;
            const QString terminal = shared->server().SelectedTerminal();
            if (!terminal.isEmpty())
                selected << terminal;
            auto *batch = new TfmConfigLote(shared->platform(), selected);
            batch->setWriteReports(&shared->configSession().writeReports);
            return batch;
        });
    });
}
