/*
 * Keeps window sizes within the screen a window is on. FittedToScreen caps a size at the screen's
 * available area less a fixed frame allowance. FittedWithScrollBars calls it to learn which
 * direction gets cut, and widens the other direction by one scroll bar. WholeContentScrollArea
 * reports its content's full hint, so the size passed in is the uncut one.
 */
#include "platform/screen_fit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {
constexpr int kFrameAllowance = 40; // the title bar and frame the desktop adds
}

QSize FittedToScreen(const QWidget &window, QSize wanted)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return wanted;
    // expandedTo(1, 1) keeps the bound positive even when the screen is smaller than the
    // allowance.
    const QSize room = screen->availableGeometry().size() - QSize(kFrameAllowance, kFrameAllowance);
    return wanted.boundedTo(room.expandedTo(QSize(1, 1)));
}

QSize FittedWithScrollBars(const QWidget &window, QSize wanted)
{
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
    // A cut height brings a vertical bar, which takes width. With a 16-pixel bar and 1880x1000 of
    // room, 800x1200 becomes 816x1000. The width is tested again after widening, so the second bar
    // is added only if the widened size no longer fits.
    if (FittedToScreen(window, wanted).height() < wanted.height())
        wanted.rwidth() += bar;
    if (FittedToScreen(window, wanted).width() < wanted.width())
        wanted.rheight() += bar;
    return FittedToScreen(window, wanted);
}

WholeContentScrollArea::WholeContentScrollArea(QWidget *parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

QSize WholeContentScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QWidget *content = widget();
    const QSize inner = content ? content->sizeHint() : QSize();
    return (inner.isValid() ? inner : QSize(0, 0)) + QSize(frame, frame);
}
