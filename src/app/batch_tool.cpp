#include "app/batch_tool.h"

#include "app/main_menu.h"
#include "app/tfm_varnelo.h"
#include "server/terminal_server.h"
#include "tcpconfig/tfm_config_lote.h"

#include <QAction>

void InstallBatchTool(TfmVarnelo &window)
{
    TfmVarnelo *main = &window;
    // The window deletes itself when closed, so each opening takes the grid's
    // selection of that moment.
    QObject::connect(window.menu().ConfiguraoemLote1, &QAction::triggered, main, [main] {
        main->toolWindows().show(ToolWindows::Tool::BatchConfig, [main]() -> QWidget * {
            QStringList selected;
            const QString terminal = main->server().SelectedTerminal();
            if (!terminal.isEmpty())
                selected << terminal;
            return new TfmConfigLote(main->platform(), selected);
        });
    });
}
