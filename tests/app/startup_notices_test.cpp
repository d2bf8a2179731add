#include "app/startup_notices.h"
#include "harness/fake_icmp_echo.h"
#include "harness/main_window_fixture.h"

#include <QTemporaryDir>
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

} // namespace
