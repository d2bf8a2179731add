/*
 * Builds the reception row as one widget holding the two check boxes and the terminator field with
 * its label, laid out left to right with a trailing stretch. The struct of pointers is returned by
 * value, and the widgets live on as children of p.widget.
 */
#include "app/reception_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

ReceptionPanel ReceptionPanel::build(QWidget *parent)
{
    ReceptionPanel p;
    p.widget = new QWidget(parent);
    p.widget->setObjectName(QStringLiteral("pnRecebe"));
    p.cbRecebe = new QCheckBox(QStringLiteral("Recebe Dados"), p.widget);
    p.cbRecebe->setObjectName(QStringLiteral("cbRecebe"));
    p.lbFinalizador = new QLabel(QStringLiteral("Filtro Finalizador"), p.widget);
    p.lbFinalizador->setObjectName(QStringLiteral("lbFinalizador"));
    p.edTerminador = new QLineEdit(p.widget);
    p.edTerminador->setObjectName(QStringLiteral("edTerminador"));
    p.edTerminador->setToolTip(
        QStringLiteral("Insere dados no MEMO após receber CHR <Valor Decimal>"));
    p.edTerminador->setFixedWidth(40);
    p.cbHexa = new QCheckBox(QStringLiteral("Dados em Hexa/Dec"), p.widget);
    p.cbHexa->setObjectName(QStringLiteral("cbHexa"));
    // The terminator label and field start hidden, so they take no room in the row until something
    // shows them.
    p.lbFinalizador->hide();
    p.edTerminador->hide();

    auto *layout = new QHBoxLayout(p.widget);
    // Zero margins keep the row flush with the edges of the layout that holds it.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.cbRecebe);
    layout->addWidget(p.lbFinalizador);
    layout->addWidget(p.edTerminador);
    layout->addWidget(p.cbHexa);
    layout->addStretch();
    return p;
}
