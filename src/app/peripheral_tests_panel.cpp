/*
 * Builds the loop-back, printer and scale test controls under one named container and returns
 * pointers to them in a PeripheralTestsPanel. Each widget is parented to the container. A
 * four-column grid puts the check boxes and CTS label in row 0, the buttons and copies field in
 * row 1, and cbImprimeP across columns 0 to 2 of row 2.
 */
#include "app/peripheral_tests_panel.h"

#include "app/bit_buttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

PeripheralTestsPanel PeripheralTestsPanel::build(QWidget *parent)
{
    PeripheralTestsPanel p;
    p.widget = named(new QWidget(parent), "pnTestesPerifericos");
    QWidget *w = p.widget;
    p.cbTesteSerial = named(new QCheckBox(QStringLiteral("Teste Serial "), w), "cbTesteSerial");
    p.lbStatusCts = named(new QLabel(w), "lbStatusCts");
    p.cbTesteSerialSemEcho =
        named(new QCheckBox(QStringLiteral("Teste Serial sem eco"), w), "cbTesteSerialSemEcho");
    p.cbTesteSerialSemEcho->setToolTip(QStringLiteral("Redireciona texto para a serial."));

    p.btCarrega = named(new QPushButton(QStringLiteral("Carregar Arquivo"), w), "btCarrega");
    p.btImpPar = named(new QPushButton(QStringLiteral("Imprime Paralela"), w), "btImpPar");
    p.btImpSer = named(new QPushButton(QStringLiteral("Imprimir Serial"), w), "btImpSer");
    // Printing needs a terminal: enabled with the first one accepted.
    markBitButton(p.btImpPar);
    // btCarrega is not marked, so loading a file stays available with no terminal.
    markBitButton(p.btImpSer);
    p.Label4 = named(new QLabel(QStringLiteral("Cópia"), w), "Label4");
    // Starts at "1"; this is the text copiesText returns until the user edits it.
    p.edCopia = named(new QLineEdit(QStringLiteral("1"), w), "edCopia");
    p.edCopia->setFixedWidth(40);
    p.cbImprimeP =
        named(new QCheckBox(QStringLiteral("Imprime LTP via Terminal"), w), "cbImprimeP");
    p.cbBalanca = named(new QCheckBox(QStringLiteral("Balança"), w), "cbBalanca");

    auto *grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(p.cbTesteSerial, 0, 0);
    grid->addWidget(p.lbStatusCts, 0, 1);
    grid->addWidget(p.cbTesteSerialSemEcho, 0, 2);
    grid->addWidget(p.cbBalanca, 0, 3);
    grid->addWidget(p.btCarrega, 1, 0);
    grid->addWidget(p.btImpPar, 1, 1);
    grid->addWidget(p.btImpSer, 1, 2);
    grid->addWidget(p.Label4, 1, 3);
    grid->addWidget(p.edCopia, 1, 4);
    // Spans one row and three columns, so the long caption is not squeezed into column 0.
    grid->addWidget(p.cbImprimeP, 2, 0, 1, 3);
    return p;
}
