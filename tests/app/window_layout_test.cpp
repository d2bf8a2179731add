// The main window's layout follows the window: the grid and the memo grow with
// it, it fits a small screen and 200 % through its scroll area, the status
// bar's panels keep apart, the grid has column titles that are not rows, the
// memo follows new lines and its colours come from the theme.

#include "app/status_panels.h"
#include "harness/main_window_fixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <memory>
#include <vector>

namespace {

class WindowLayoutTest : public MainWindowTest
{
};

TEST_F(WindowLayoutTest, GridAndMemoGrowWithTheWindow)
{
    TfmVarnelo &w = open();
    w.show();
    EXPECT_EQ(w.width(), TfmVarnelo::kNarrowWidth);
    auto *grid = named<QTableView>("sgStatus");
    w.resize(TfmVarnelo::kNarrowWidth, 600);
    QCoreApplication::processEvents();
    const QSize gridBefore = grid->size();
    const QSize memoBefore = memo()->size();

    w.resize(1920, 1040); // maximised on a 1920x1080 screen
    QCoreApplication::processEvents();
    EXPECT_GT(grid->width(), gridBefore.width());
    EXPECT_GT(grid->height(), gridBefore.height());
    EXPECT_GT(memo()->width(), memoBefore.width());
    EXPECT_GT(memo()->height(), memoBefore.height());
    EXPECT_GE(grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize(), 10)
        << "rows shown when maximised";
}

// At 200 % a 1366x768 screen has 683x384 points, less the desktop's panel:
// the window still fits, and what is below its edge is scrolled to.
TEST_F(WindowLayoutTest, FitsA1366By768ScreenAt200Percent)
{
    TfmVarnelo &w = open();
    w.show();
    const QSize smallest = w.minimumSize().expandedTo(w.minimumSizeHint());
    EXPECT_LE(smallest.width(), 683 - 40);
    EXPECT_LE(smallest.height(), 384 - 40);

    w.resize(683 - 40, 384 - 40);
    QCoreApplication::processEvents();
    auto *scroll = named<QScrollArea>("sbPrincipal");
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the lower controls are scrolled to";
    scroll->ensureWidgetVisible(named<QWidget>("cbBiometrico"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(named<QWidget>("cbBiometrico")->visibleRegion().boundingRect().height() > 0);
    EXPECT_TRUE(w.statusBar()->isVisible());
    EXPECT_LE(w.statusBar()->geometry().bottom(), w.height());
}

TEST_F(WindowLayoutTest, StatusBarPanelsNeverOverlap)
{
    host.addresses = {QStringLiteral("192.168.100.200"), QStringLiteral("10.200.100.150"),
                      QStringLiteral("172.16.254.254")};
    TfmVarnelo &w = open();
    w.show();
    w.statusPanels().setText(2, QStringLiteral("SendText ERRO: 192.168.100.200"));
    QCoreApplication::processEvents();
    QLabel *panels[StatusPanels::kPanels];
    for (int i = 0; i < StatusPanels::kPanels; ++i)
        panels[i] = w.statusPanels().panel(i);
    for (int i = 0; i + 1 < StatusPanels::kPanels; ++i)
        EXPECT_LT(panels[i]->geometry().right(), panels[i + 1]->geometry().left()) << i;
    // The label is whole; the addresses are all there, cut only on screen.
    EXPECT_GE(panels[0]->contentsRect().width(),
              panels[0]->fontMetrics().horizontalAdvance(QStringLiteral("Endereço IP")));
    for (const QString &address : host.addresses)
        EXPECT_TRUE(w.statusPanels().text(1).contains(address)) << address.toStdString();
    EXPECT_EQ(panels[1]->toolTip(), w.statusPanels().text(1));
}

TEST_F(WindowLayoutTest, GridHasResizableColumnTitlesThatAreNotRows)
{
    open();
    auto *grid = named<QTableView>("sgStatus");
    QHeaderView *header = grid->horizontalHeader();
    EXPECT_FALSE(header->isHidden());
    QStringList titles;
    for (int c = 0; c < StatusGridModel::kColumns; ++c)
        titles.append(grid->model()->headerData(c, Qt::Horizontal).toString());
    EXPECT_EQ(titles, QStringList({"", "IP", "MAC", "PING", "OnConect"}));
    EXPECT_EQ(core->server().grid().rowCount(), 1);
    EXPECT_EQ(core->server().grid().cell(0, StatusGridModel::Ip), QString());
    for (int c = 0; c < StatusGridModel::kColumns; ++c)
        EXPECT_EQ(header->sectionResizeMode(c), QHeaderView::Interactive) << c;
    // A poll's text fits its column, bold or not.
    QFont bold = grid->font();
    bold.setBold(true);
    EXPECT_GE(grid->columnWidth(StatusGridModel::Ping),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("TM[200]:00:015")));
    EXPECT_GE(grid->columnWidth(StatusGridModel::Ip), 100);
    EXPECT_GE(grid->columnWidth(StatusGridModel::Mac), 95);
    // Tab goes to the next control instead of through the cells.
    EXPECT_FALSE(grid->tabKeyNavigation());
}

// New lines come into view as they are added, unless the technician has
// scrolled up to read an older one.
TEST_F(WindowLayoutTest, MemoFollowsNewLinesUnlessScrolledUp)
{
    TfmVarnelo &w = openListening();
    w.resize(TfmVarnelo::kNarrowWidth, 480);
    QScrollBar *bar = memo()->verticalScrollBar();
    // A click in the memo leaves its text cursor at the top.
    memo()->moveCursor(QTextCursor::Start);
    std::vector<std::unique_ptr<LoopbackClient>> terminals;
    const auto connectTerminal = [&](int n) {
        terminals.push_back(std::make_unique<LoopbackClient>(QStringLiteral("127.0.3.%1").arg(n)));
        EXPECT_TRUE(terminals.back()->connectTo(port));
    };
    int n = 1;
    while (bar->maximum() == 0 && n < 60) {
        connectTerminal(n++);
        ASSERT_TRUE(waitUntil([&] { return memoLines().size() == n; }));
    }
    ASSERT_GT(bar->maximum(), 0) << "the memo never filled";
    EXPECT_EQ(bar->value(), bar->maximum());
    connectTerminal(n++);
    ASSERT_TRUE(waitUntil([&] { return memoLines().size() == n; }));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the newest line is in view";

    bar->setValue(0);
    connectTerminal(n++);
    ASSERT_TRUE(waitUntil([&] { return memoLines().size() == n; }));
    EXPECT_EQ(bar->value(), 0) << "the line being read stays in view";
}

// On a dark theme the memo's normal text is the theme's light colour, not black.
TEST_F(WindowLayoutTest, MemoTextColourComesFromTheTheme)
{
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    QApplication::setPalette(dark);
    open();
    named<QLineEdit>("VPorta")->setText(QStringLiteral("abc"));
    named<QPushButton>("BtIniciar")->click(); // clears the memo, as every start does
    const QColor text = memo()->palette().color(QPalette::Text);
    const QColor base = memo()->palette().color(QPalette::Base);
    QApplication::setPalette(before);
    EXPECT_EQ(text, QColor(0xe6, 0xe6, 0xe6));
    EXPECT_EQ(base, QColor(0x1e, 0x1e, 0x1e));
}

} // namespace
