// "UDP Config" from the main window: the UDP window opens for the PC when no
// terminal is selected, once, with its ARP table window beside it.

#include "app/udp_tool.h"
#include "harness/fake_icmp_echo.h"
#include "harness/main_window_fixture.h"
#include "netconfig/tfm_udp.h"
#include "netconfig/udp_window_state.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace {

TEST_F(MainWindowTest, UdpConfigOpensTheUdpWindowForThePc)
{
    FakeIcmpEcho icmp;
    host.addresses = {QStringLiteral("10.0.0.5")};
    echoService = &icmp;
    open();
    auto state = std::make_shared<UdpWindowState>();
    InstallUdpTool(*window, *core, state);

    named<QAction>("UDPConfig1")->trigger();
    auto *udp =
        qobject_cast<TfmUDP *>(window->toolWindows().existing(ToolWindows::Tool::UdpConfig));
    ASSERT_NE(udp, nullptr);
    EXPECT_TRUE(udp->isVisible());
    EXPECT_NE(udp->arpWindow(), nullptr) << "made with it, hidden";
    EXPECT_FALSE(udp->arpWindow()->isVisible());
    EXPECT_EQ(findNamed<QLineEdit>(udp, "edMAC")->text(), core->arp().prefixes().fourth());
    EXPECT_EQ(findNamed<QComboBox>(udp, "cbIP_Remoto")->currentText(), "10.0.0.5");
    EXPECT_EQ(findNamed<QLineEdit>(udp, "edIPLOCAL")->text(), "10.0.0.")
        << "the PC's own address: only its network, for the user to complete";

    named<QAction>("UDPConfig1")->trigger();
    EXPECT_EQ(window->toolWindows().existing(ToolWindows::Tool::UdpConfig), udp) << "only one";
    window.reset(); // frees the tool windows before the echo they use
}

} // namespace
