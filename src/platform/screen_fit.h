#pragma once
// Window sizes that stay on the screen: a window asks for the size its
// controls want and gets no more than the screen it is on can show (a small
// laptop screen, or any screen at 200 %).

#include <QScrollArea>
#include <QSize>

class QWidget;

// wanted, bounded by the available area of window's screen less room for the
// desktop's title bar and frame; wanted itself when there is no screen.
[[nodiscard]] QSize FittedToScreen(const QWidget &window, QSize wanted);

// The size for a window whose controls sit in a scroll area: wanted when the
// screen has room for it; else bounded by the screen, with room added for the
// scroll bar of the direction that is not cut, so that only what the screen
// cannot show needs scrolling.
[[nodiscard]] QSize FittedWithScrollBars(const QWidget &window, QSize wanted);

// A scroll area that asks for room for its whole content, so that a window
// built around it is as large as its controls want, exactly as without the
// area, and scrolls only where the screen is smaller.
class WholeContentScrollArea final : public QScrollArea
{
public:
    explicit WholeContentScrollArea(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
};
