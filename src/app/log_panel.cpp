/*
 * Makes the single cbCriaLog box, owned by parent, for the caller to place.
 */
#include "app/log_panel.h"

#include <QCheckBox>

LogPanel LogPanel::build(QWidget *parent)
{
    LogPanel p;
    p.cbCriaLog = new QCheckBox(QStringLiteral("Criar Log"), parent);
    p.cbCriaLog->setObjectName(QStringLiteral("cbCriaLog"));
    return p;
}
