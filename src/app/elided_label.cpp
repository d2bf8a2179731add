/*
 * Draws the label's text itself, cut to fit, and asks for no minimum width.
 */
#include "app/elided_label.h"

#include <QPainter>

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event); // the frame only; the text is drawn here
    QPainter painter(this);
    // The margin comes off each side, and the text is cut to the remaining width with a trailing
    // ellipsis.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(area, int(alignment()),
                     fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}
