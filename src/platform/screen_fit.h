#pragma once
// Window sizes that stay on the screen: a window asks for the size its
// controls want and gets no more than the screen it is on can show (a small
// laptop screen, or any screen at 200 %).

#include <QSize>

class QWidget;

// wanted, bounded by the available area of window's screen less room for the
// desktop's title bar and frame; wanted itself when there is no screen.
[[nodiscard]] QSize FittedToScreen(const QWidget &window, QSize wanted);
