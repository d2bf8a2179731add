// The configuration window on the screen it opens on: its controls' own size
// where the screen has room, and cut to the screen with every control
// scrolled to where it has not (a small laptop screen, or 200 %). CTest runs
// these a second time on a 1366x768 screen at 200 % (683x384 points), with a
// 2560x1440 monitor beside it.

#include "config_window_fixture.h"
#include "platform/screen_fit.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>

namespace {

class ConfigWindowFit : public ConfigWindowTest
{
protected:
    QScrollArea *scrollArea() { return findNamed<QScrollArea>(window.data(), "sbConfig"); }
    // Set by the 200 % run, whose screen is known to be smaller than the window.
    static bool screenIsSmall() { return qEnvironmentVariableIsSet("VARNELO_SMALL_SCREEN"); }
};

TEST_F(ConfigWindowFit, KeepsItsControlsSizeWhereTheScreenHasRoom)
{
    window->show();
    QCoreApplication::processEvents();
    const QSize wanted = window->sizeHint();
    if (FittedToScreen(*window, wanted) != wanted)
        GTEST_SKIP() << "this screen is smaller than the window";
    EXPECT_EQ(window->size(), wanted);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    QScrollArea *scroll = scrollArea();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_EQ(scroll->widget()->size(), scroll->viewport()->size())
        << "the controls have all the room they ask for";
}

// Every control a tab or the window's rows show can be brought into view,
// and the window itself is never larger than the screen.
TEST_F(ConfigWindowFit, EveryControlIsReachableOnAScreenSmallerThanTheWindow)
{
    window->show();
    QCoreApplication::processEvents();
    const QSize room = window->screen()->availableGeometry().size();
    EXPECT_LE(window->width(), room.width());
    EXPECT_LE(window->height(), room.height());
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
    const bool cut = window->size() != window->sizeHint();
    if (screenIsSmall())
        ASSERT_TRUE(cut) << "the screen of " << room.width() << "x" << room.height()
                         << " holds the whole window";
    else if (!cut)
        GTEST_SKIP() << "this screen has room for the whole window; "
                        "the 200 % run covers a smaller one";

    QScrollArea *scroll = scrollArea();
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum() + scroll->horizontalScrollBar()->maximum(), 0);
    auto *tabs = findNamed<QTabWidget>(window.data(), "ParConfgs");
    ASSERT_NE(tabs, nullptr);
    int reached = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QWidget *control : scroll->widget()->findChildren<QWidget *>()) {
            if (control->objectName().isEmpty() || !control->isVisibleTo(window.data()) ||
                control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            scroll->ensureWidgetVisible(control, 0, 0);
            QCoreApplication::processEvents();
            EXPECT_FALSE(control->visibleRegion().isEmpty())
                << control->objectName().toStdString() << " on tab "
                << tabs->tabText(tab).toStdString() << " cannot be scrolled to";
            ++reached;
        }
    }
    EXPECT_GT(reached, 0);
    // The bottom row's last button and the status line, below the screen's
    // edge at first, can be reached.
    for (const char *name : {"btnLog", "lbConectado", "BtConectar"}) {
        auto *control = findNamed<QWidget>(window.data(), name);
        scroll->ensureWidgetVisible(control, 0, 0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(control->visibleRegion().isEmpty()) << name;
    }
}

// Taken from a screen too small for it to one with room, the window grows
// to its controls' size, and is cut again when taken back.
TEST_F(ConfigWindowFit, FollowsTheScreenItIsTakenTo)
{
    window->show();
    QCoreApplication::processEvents();
    const QSize wanted = window->sizeHint();
    const bool cutHere = window->size() != wanted;
    QScreen *roomy = nullptr;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QSize room = screen->availableGeometry().size();
        if (screen != window->screen() && room.width() > wanted.width() + 40 &&
            room.height() > wanted.height() + 40)
            roomy = screen;
    }
    if (screenIsSmall())
        ASSERT_TRUE(cutHere && roomy != nullptr) << "the 200 % run has a second, larger screen";
    else if (!cutHere || roomy == nullptr)
        GTEST_SKIP() << "no small screen with a larger one beside it; the 200 % run has them";
    QScreen *small = window->screen();

    window->windowHandle()->setScreen(roomy);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), window->sizeHint());
    window->windowHandle()->setScreen(small);
    QCoreApplication::processEvents();
    EXPECT_LE(window->height(), small->availableGeometry().height());
    EXPECT_LT(window->height(), window->sizeHint().height());
}

} // namespace
