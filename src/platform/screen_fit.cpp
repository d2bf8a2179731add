#include "platform/screen_fit.h"

#include <QScreen>
#include <QWidget>

namespace {
constexpr int kFrameAllowance = 40; // the title bar and frame the desktop adds
}

QSize FittedToScreen(const QWidget &window, QSize wanted)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return wanted;
    const QSize room = screen->availableGeometry().size() - QSize(kFrameAllowance, kFrameAllowance);
    return wanted.boundedTo(room.expandedTo(QSize(1, 1)));
}
