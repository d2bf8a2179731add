/*
 * Builds the COM-port box, parented directly to parent and starting at "1"; it holds at most one
 * character.
 */
#include "app/serial_panel.h"

#include <QLineEdit>

SerialPanel SerialPanel::build(QWidget *parent)
{
    SerialPanel p;
    p.edPortaCom = new QLineEdit(QStringLiteral("1"), parent);
    p.edPortaCom->setObjectName(QStringLiteral("edPortaCom"));
    p.edPortaCom->setMaxLength(1);
    p.edPortaCom->setFixedWidth(24);
    p.edPortaCom->setToolTip(QStringLiteral("Informe a Porta COM do PC."));
    return p;
}
