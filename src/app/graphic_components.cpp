/*
 * Owns the graphic display test and its view of the Grafico tab. It sends each button or box click
 * on that tab to the test's matching handler.
 */
#include "app/graphic_components.h"

#include "peripherals/graphic_display.h"

#include <QCheckBox>
#include <QPushButton>

GraphicComponents::GraphicComponents(GraphicPanel panel, TerminalServer &server, Prompts &prompts,
                                     const QString &programFolder)
    : m_view(panel), m_display(std::make_unique<GraphicDisplay>(
                         GraphicDisplay::Parts{server, m_view, prompts, programFolder}))
{
    GraphicDisplay *d = m_display.get();
    // The tab page is each connection's context, so the connections end when the page is
    // destroyed.
    QObject *context = panel.tsGrafico;
    QObject::connect(panel.btn4x16, &QPushButton::clicked, context, [d] { d->btn4x16Click(); });
    QObject::connect(panel.btn8x20, &QPushButton::clicked, context, [d] { d->btn8x20Click(); });
    QObject::connect(panel.btnInverte, &QPushButton::clicked, context,
                     [d] { d->btnInverteClick(); });
    QObject::connect(panel.cbCursorOnOff, &QCheckBox::clicked, context,
                     [d](bool ticked) { d->cbCursorOnOffClick(ticked); });
    QObject::connect(panel.btnBMP, &QPushButton::clicked, context, [d] { d->btnBMPClick(); });
    QObject::connect(panel.btnEnviar, &QPushButton::clicked, context, [d] { d->btnEnviarClick(); });
}

GraphicComponents::~GraphicComponents() = default;
