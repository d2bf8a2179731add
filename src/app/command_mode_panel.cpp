#include "app/command_mode_panel.h"

#include <QCheckBox>

CommandModePanel CommandModePanel::build(QWidget *parent)
{
    CommandModePanel p;
    p.cbProtocolo = new QCheckBox(QStringLiteral("Protocolo Quorvel"), parent);
    p.cbProtocolo->setObjectName(QStringLiteral("cbProtocolo"));
    return p;
}
