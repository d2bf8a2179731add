/*
 * Makes the command mode panel: a single cbProtocolo box, owned by parent, for the caller to place
 * in a layout.
 */
#include "app/command_mode_panel.h"

#include <QCheckBox>

CommandModePanel CommandModePanel::build(QWidget *parent)
{
    CommandModePanel p;
    p.cbProtocolo = new QCheckBox(QStringLiteral("Protocolo Quorvel"), parent);
    p.cbProtocolo->setObjectName(QStringLiteral("cbProtocolo"));
    p.cbProtocolo->setToolTip(QStringLiteral("Envia para o terminal ESC[5iESC[4i"));
    return p;
}
