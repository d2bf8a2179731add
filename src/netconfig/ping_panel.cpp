/*
 * Label that acts as a button. A press draws a box border; a release removes it and emits clicked
 * only for a left-button release inside the label. setRunning recolours the background and text.
 */
#include "netconfig/ping_panel.h"

#include <QMouseEvent>

PingPanel::PingPanel(QWidget *parent) : QLabel(QStringLiteral("Ping"), parent)
{
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    setRunning(false);
}

void PingPanel::setRunning(bool running)
{
    m_running = running;
    QPalette p = palette();
    p.setColor(QPalette::Window, running ? Qt::red : Qt::green);
    p.setColor(QPalette::WindowText, running ? Qt::white : Qt::black);
    setPalette(p);
}

void PingPanel::mousePressEvent(QMouseEvent *event)
{
    setFrameShape(QFrame::Box);
    QLabel::mousePressEvent(event);
}

void PingPanel::mouseReleaseEvent(QMouseEvent *event)
{
    setFrameShape(QFrame::NoFrame);
    // The position is read before the base handler runs. Dragging off the label before releasing
    // cancels the click.
    const bool inside = rect().contains(event->position().toPoint());
    QLabel::mouseReleaseEvent(event);
    if (inside && event->button() == Qt::LeftButton)
        emit clicked();
}
