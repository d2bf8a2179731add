/*
 * Draws the grid and legend icons as 14-pixel antialiased discs, choosing fill and rim colours
 * from the cell text. Input/output columns know only the two logic levels; the reader column knows
 * released, failure, template and offline.
 */
#include "peripherals/biometric_icons.h"

#include "peripherals/biometric_decoder.h"

#include <QPainter>

namespace BiometricIcons {

namespace {

constexpr int kSize = 14;

QPixmap disc(const QColor &fill, const QColor &rim)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(rim);
    painter.setBrush(fill);
    painter.drawEllipse(1, 1, kSize - 2, kSize - 2);
    return pixmap;
}

} // namespace

QPixmap forCell(const QString &text, bool isInputOrOutput)
{
    using namespace BiometricDecoder;
    // The column kind is checked first because kReleased and kLevel1 are the same text, so the
    // text alone cannot pick the colour.
    if (isInputOrOutput) {
        if (text == kLevel0)
            return disc(QColor(60, 60, 60), Qt::black);
        if (text == kLevel1)
            return disc(QColor(80, 220, 80), Qt::darkGreen);
        return {};
    }
    if (text == kReleased)
        return disc(QColor(80, 200, 80), Qt::darkGreen);
    if (text == kFailure)
        return disc(QColor(230, 60, 50), Qt::darkRed);
    if (text == kTemplate)
        return disc(QColor(60, 120, 230), Qt::darkBlue);
    if (text == kOffline)
        return disc(QColor(250, 200, 40), QColor(140, 100, 0));
    return {};
}

} // namespace BiometricIcons
