// The configuration window as the main window opens it: the terminal grid's
// addresses in its address list, and its tool menus running the main window's.

#include "harness/main_window_fixture.h"
#include "server/terminal_server.h"
#include "tcpconfig/tfm_tcpconfig.h"

#include <QAction>
#include <QComboBox>

namespace {

class TcpConfigOpeningTest : public MainWindowTest
{
protected:
    // Triggers the main window's "TCPConfig1" action, then fetches whatever window is registered
    // under ToolWindows::Tool::TcpConfig, cast to TfmTCPConfig. The result is null if no window
    // was registered or the window is of another class, which is why every caller asserts it
    // first.
    TfmTCPConfig *openConfigWindow()
    {
        named<QAction>("TCPConfig1")->trigger();
        return qobject_cast<TfmTCPConfig *>(
            window->toolWindows().existing(ToolWindows::Tool::TcpConfig));
    }
};

TEST_F(TcpConfigOpeningTest, ListsTheGridsAddressesFromItsSecondRow)
{
    open();
    StatusGridModel &grid = core->server().grid();
    // Three rows make the skipped first row visible: with .5, .6 and .7 in rows 0 to 2, only .6
    // and .7 should reach the list.
    grid.setRowCount(3);
    grid.editRow(0, [](TerminalRow &r) { r.address = QStringLiteral("127.0.0.5"); });
    grid.editRow(1, [](TerminalRow &r) { r.address = QStringLiteral("127.0.0.6"); });
    grid.editRow(2, [](TerminalRow &r) { r.address = QStringLiteral("127.0.0.7"); });

    TfmTCPConfig *config = openConfigWindow();
    ASSERT_NE(config, nullptr);
    auto *ipTerm = findNamed<QComboBox>(config, "IpTerm");
    // Row 0 is left out, so three rows give two items, and the last one added (.7) is the current
    // text.
    ASSERT_EQ(ipTerm->count(), 2);
    EXPECT_EQ(ipTerm->itemText(0), "127.0.0.6");
    EXPECT_EQ(ipTerm->itemText(1), "127.0.0.7");
    EXPECT_EQ(ipTerm->currentText(), "127.0.0.7");
}

TEST_F(TcpConfigOpeningTest, AnEmptyGridLeavesThisComputersAddresses)
{
    // Set before open(), so the window built by open() already has these two addresses.
    host.addresses = {"10.0.0.5", "192.168.0.10"};
    open();
    TfmTCPConfig *config = openConfigWindow();
    ASSERT_NE(config, nullptr);
    auto *ipTerm = findNamed<QComboBox>(config, "IpTerm");
    ASSERT_EQ(ipTerm->count(), 2);
    // The grid is left as it opens, so the list falls back to the host's two addresses and the
    // second one is current.
    EXPECT_EQ(ipTerm->currentText(), "192.168.0.10");
}

TEST_F(TcpConfigOpeningTest, ToolMenusOpenTheMainWindowsTools)
{
    TfmVarnelo &w = open();
    int udpWindows = 0;
    // The counted factory shows that the config window's UDP item goes through the main window's
    // factory exactly once. It returns a top-level widget so that toolWindows has a window to
    // register.
    w.setToolFactory(ToolWindows::Tool::UdpConfig, [&](const TfmVarnelo::ToolRequest &) {
        ++udpWindows;
        return new QWidget(nullptr, Qt::Window);
    });
    TfmTCPConfig *config = openConfigWindow();
    ASSERT_NE(config, nullptr);

    findNamed<QAction>(config, "UDPConfig1")->trigger();
    EXPECT_EQ(udpWindows, 1);
    EXPECT_NE(w.toolWindows().existing(ToolWindows::Tool::UdpConfig), nullptr);

    // Inside the config window, "TCPConfig1" is the Term Config item, so it opens ConfigTerm
    // rather than TcpConfig again.
    findNamed<QAction>(config, "TCPConfig1")->trigger(); // "Term Config"
    EXPECT_NE(w.toolWindows().existing(ToolWindows::Tool::ConfigTerm), nullptr);
}

} // namespace
