#include "app/startup_notices.h"
#include "harness/fake_icmp_echo.h"
#include "harness/main_window_fixture.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct NoticeCase
{
    const char *name;
    QString icmpReason;
    SerialAccess serial;
    QStringList mustSay; // one entry per notice expected, in order
};

void PrintTo(const NoticeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Notices : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(Notices, EachProblemIsToldWithItsFix)
{
    const NoticeCase &c = GetParam();
    const QStringList notices =
        StartupNotices(c.icmpReason, c.serial, QStringLiteral("/usr/bin/varnelo"));
    ASSERT_EQ(notices.size(), c.mustSay.size()) << notices.join('|').toStdString();
    for (int i = 0; i < notices.size(); ++i) {
        for (const QString &part : c.mustSay.at(i).split(QLatin1Char('|')))
            EXPECT_TRUE(notices.at(i).contains(part))
                << part.toStdString() << " missing from " << notices.at(i).toStdString();
    }
}

const SerialAccess kPortFine{QStringLiteral("/dev/ttyS0"), true, true};
const SerialAccess kPortBarred{QStringLiteral("/dev/ttyS0"), true, false};
const SerialAccess kNoPort{QStringLiteral("/dev/ttyS0"), false, false};

INSTANTIATE_TEST_SUITE_P(
    Problems, Notices,
    ::testing::Values(
        NoticeCase{"allAllowed", {}, kPortFine, {}},
        NoticeCase{"noSerialPortAtAll", {}, kNoPort, {}},
        NoticeCase{"noPing",
                   QStringLiteral("sem permissão"),
                   kPortFine,
                   {"Ping indisponível (sem permissão)|setcap cap_net_bind_service,cap_net_raw+ep "
                    "/usr/bin/varnelo|ping_group_range|pacote varnelo"}},
        NoticeCase{"serialBarred", {}, kPortBarred, {"/dev/ttyS0|grupo dialout"}},
        NoticeCase{
            "both", QStringLiteral("x"), kPortBarred, {"Ping indisponível", "grupo dialout"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SerialAccessOf, MissingDeviceIsNotAProblem)
{
    QTemporaryDir dir;
    const SerialAccess missing = SerialAccessOf(dir.filePath(QStringLiteral("ttyS9")));
    EXPECT_FALSE(missing.exists);
    const SerialAccess mine = SerialAccessOf(dir.path());
    EXPECT_TRUE(mine.exists);
    EXPECT_TRUE(mine.openable);
}

class NoticesWindowTest : public MainWindowTest
{
};

// The window shows what the PC lacks on its status bar, and the whole text
// when the technician clicks it; with nothing lacking there is no button.
TEST_F(NoticesWindowTest, PingThatCannotBeMadeIsToldOnTheStatusBar)
{
    FakeIcmpEcho echo;
    echo.setUnavailable(QStringLiteral("sem permissão para ICMP"));
    echoService = &echo;
    writeSettings("PortaCOM=9\r\n[SerialDevices]\r\nCOM9=/nao/existe\r\n");
    open();
    auto *button = named<QToolButton>("btAvisos");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->text(), QStringLiteral("⚠ Avisos (1)"));
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("sem permissão para ICMP")));
    button->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Aviso"));
    EXPECT_EQ(prompts.shown.at(0).text, button->toolTip());
}

TEST_F(NoticesWindowTest, NothingLackingShowsNoButton)
{
    FakeIcmpEcho echo;
    echoService = &echo;
    writeSettings("PortaCOM=9\r\n[SerialDevices]\r\nCOM9=/nao/existe\r\n");
    open();
    EXPECT_TRUE(named<QToolButton>("btAvisos")->isHidden());
}

// The events the window has posted so far have all run.
void settle()
{
    bool done = false;
    QTimer::singleShot(0, [&done] { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
}

const char kNoSerialPort[] = "PortaCOM=9\r\n[SerialDevices]\r\nCOM9=/nao/existe\r\n";

// At start what the PC lacks comes up once in a box, after the window is on
// the screen, with the same text as the button; showing the window again
// does not bring it back.
TEST_F(NoticesWindowTest, NoticeComesUpOnceAfterTheWindowIsShown)
{
    FakeIcmpEcho echo;
    echo.setUnavailable(QStringLiteral("sem permissão para ICMP"));
    echoService = &echo;
    writeSettings(kNoSerialPort);
    TfmVarnelo &w = open();
    settle();
    EXPECT_TRUE(prompts.notices.isEmpty()) << "nothing before the window is shown";

    w.show();
    ASSERT_TRUE(waitUntil([&] { return !prompts.notices.isEmpty(); }));
    ASSERT_EQ(prompts.notices.size(), 1);
    const ShownPrompt &notice = prompts.notices.first();
    EXPECT_EQ(notice.caption, QStringLiteral("Aviso"));
    EXPECT_EQ(notice.icon, Prompts::Icon::Warning);
    EXPECT_TRUE(notice.text.contains(QStringLiteral("sem permissão para ICMP")));
    EXPECT_TRUE(notice.text.contains(QStringLiteral("setcap cap_net_bind_service,cap_net_raw+ep")))
        << "the notice comes with its fix";
    EXPECT_EQ(notice.text, named<QToolButton>("btAvisos")->toolTip());
    EXPECT_TRUE(prompts.shown.isEmpty()) << "no box that waits for an answer";

    w.hide();
    w.show();
    settle();
    EXPECT_EQ(prompts.notices.size(), 1) << "once per run";
}

TEST_F(NoticesWindowTest, NothingLackingBringsNoBox)
{
    FakeIcmpEcho echo;
    echoService = &echo;
    writeSettings(kNoSerialPort);
    open().show();
    settle();
    settle();
    EXPECT_TRUE(prompts.notices.isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// With the product's own dialogs: the box does not hold the window up, which
// starts its server and takes terminals in while the box is open, and
// closing the window with the box still open takes the box with it.
TEST_F(NoticesWindowTest, WindowWorksWithTheBoxOpenAndClosesWithIt)
{
    FakeIcmpEcho echo;
    echo.setUnavailable(QStringLiteral("sem permissão para ICMP"));
    port = FreeTcpPort();
    ASSERT_NE(port, 0);
    // The [Config] lines first: every line after [SerialDevices] is its own.
    writeSettings("ConectaAuto=1\r\nPortaTCP=" + QByteArray::number(port) + "\r\n" + kNoSerialPort);
    QtPrompts dialogs;
    platform = Platform{&dialogs, &echo, &desktop, &host, &clock, folders};
    core = std::make_unique<VarneloCore>(platform);
    window = std::make_unique<TfmVarnelo>(*core);
    dialogs.setParent(window.get());
    window->show();

    QPointer<QMessageBox> box;
    ASSERT_TRUE(waitUntil([&] {
        box = window->findChild<QMessageBox *>();
        return box && box->isVisible();
    }));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Aviso"));
    EXPECT_TRUE(box->text().contains(QStringLiteral("sem permissão para ICMP")));
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_TRUE(waitUntil([&] { return core->server().isListening(); }));
    const int linesBefore = memoLines().size();
    LoopbackClient terminal(QStringLiteral("127.0.3.7"));
    ASSERT_TRUE(terminal.connectTo(port));
    EXPECT_TRUE(waitUntil([&] { return memoLines().size() > linesBefore; }))
        << "the connection is logged while the box is open";
    EXPECT_TRUE(box->isVisible());

    window->close();
    window.reset();
    core.reset(); // before the echo service and the dialogs it was given
    EXPECT_TRUE(box.isNull()) << "the box went with the window";
}

// Closing the box by its button removes it; the window stays.
TEST(NoticeBox, ClosingTheBoxDeletesIt)
{
    QWidget window;
    QtPrompts dialogs(&window);
    window.show();
    dialogs.notice(QStringLiteral("texto"), QStringLiteral("Aviso"), Prompts::Icon::Warning);
    QPointer<QMessageBox> box = window.findChild<QMessageBox *>();
    ASSERT_FALSE(box.isNull()) << "the box is up when notice() returns";
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(waitUntil([&] { return box.isNull(); }));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
