// The server panel of the main window: its port box, buttons, status bar and
// grid pop-up reach the server, and the server starts by itself when the
// window is shown. What the server does with them is shown against the core
// alone (tests/server/core_server_test.cpp).

#include "app/bit_buttons.h"
#include "app/status_panels.h"
#include "harness/free_port.h"
#include "harness/main_window_fixture.h"
#include "harness/server_grid.h"
#include "platform/ini_profile.h"
#include "server/terminal_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTcpServer>
#include <QTimer>

namespace {

// Each test gets its own free TCP port, and the host's ARP table is set to kLoopbackArpTable, so
// connections from 127.0.0.x sources fill grid rows.
class ServerTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        host.arp = kLoopbackArpTable;
        port = FreeTcpPort();
        // A zero port means none was found, and the test stops here.
        ASSERT_NE(port, 0);
    }

    // Opens the window, types the fixture's port into VPorta and clicks BtIniciar. It expects the
    // server to be listening afterwards and returns the core's server.
    TerminalServer &start()
    {
        open();
        named<QLineEdit>("VPorta")->setText(QString::number(port));
        named<QPushButton>("BtIniciar")->click();
        EXPECT_TRUE(core->server().isListening());
        return core->server();
    }

    // Makes a loopback client with the given source address and connects it to the fixture's port.
    // The caller keeps the client alive for as long as its connection is being checked.
    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
        EXPECT_TRUE(client->connectTo(port));
        return client;
    }

    bool waitForRows(int rows) { return waitForGridRows(core->server(), rows); }
    QStringList row(int r) { return gridRow(core->server(), r); }
};

TEST_F(ServerTest, PanelControlsReachTheServer)
{
    // The port is drawn from 2000 to 9999 so that its text has exactly four digits. Cutting it
    // with left(3) then gives a three-digit entry that Enter must ignore.
    const quint16 fourDigits = FreeTcpPort(2000, 9999);
    ASSERT_NE(fourDigits, 0);
    port = fourDigits;
    open();
    auto *extra = new QPushButton(QStringLiteral("Enviar"), window.get());
    extra->setObjectName(QStringLiteral("BtEnvia"));
    markBitButton(extra);
    extra->setEnabled(false);

    // Enter in VPorta starts the server once the port has four digits.
    auto *edit = named<QLineEdit>("VPorta");
    EXPECT_EQ(edit->maxLength(), 5);
    edit->setText(QString::number(fourDigits).left(3));
    emit edit->returnPressed();
    // Three digits are not enough, so Enter leaves the server stopped.
    EXPECT_FALSE(core->server().ServerStarted());
    edit->setText(QString::number(fourDigits));
    emit edit->returnPressed();
    TerminalServer &server = core->server();
    ASSERT_TRUE(server.isListening());
    EXPECT_EQ(server.listeningPort(), fourDigits);
    EXPECT_EQ(named<QPushButton>("BtIniciar")->text(), QStringLiteral("Parar"));

    auto first = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    auto second = connectFrom("127.0.0.7");
    ASSERT_TRUE(waitForRows(2));
    EXPECT_TRUE(extra->isEnabled()) << "bit-buttons are enabled at the first accept";
    // Two accepted connections leave three lines in mmDados.
    EXPECT_EQ(memoLines().size(), 3) << "the connection list is in mmDados";

    // The status bar shows what the server reports.
    EXPECT_FALSE(server.SendToTerminal(QStringLiteral("127.0.0.9"), "Ol\xe1"));
    EXPECT_EQ(window->statusPanels().text(2), QStringLiteral("SendText ERRO: 127.0.0.9"));
    EXPECT_EQ(window->statusPanels().hint(), QStringLiteral("Dados: Olá"));

    // The grid's pop-up: every terminal's time-out, the counts, the selected connection.
    server.terminalSlots()[QStringLiteral("127.0.0.7")].FailCount = 4;
    named<QAction>("ResetTimeout1")->trigger();
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.7")].FailCount, 0);
    named<QAction>("ResetGrid1")->trigger();
    // ResetGrid1 rebuilds row 1, filling the columns "", IP, MAC, PING and OnConect with the
    // values listed.
    EXPECT_EQ(row(1), QStringList({"", "127.0.0.7", "MAC.DESC", "TM:200", "000"}));
    auto *grid = named<QTableView>("sgStatus");
    // Making a cell of row 1 current selects that row's address, 127.0.0.7.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.7"));
    named<QAction>("Disconect1")->trigger();
    EXPECT_TRUE(second->waitForDisconnect());
    EXPECT_EQ(server.FindConnection(QStringLiteral("127.0.0.5")), 0);

    // A second click stops the server: clients are dropped, the button reads Iniciar again,
    // bit-buttons are disabled and the memo is cleared.
    named<QPushButton>("BtIniciar")->click();
    EXPECT_TRUE(first->waitForDisconnect());
    EXPECT_FALSE(server.isListening());
    EXPECT_EQ(named<QPushButton>("BtIniciar")->text(), QStringLiteral("Iniciar"));
    EXPECT_FALSE(extra->isEnabled());
    EXPECT_TRUE(named<QPushButton>("BtIniciar")->isEnabled());
    EXPECT_TRUE(named<QPushButton>("BtSair")->isEnabled());
    EXPECT_TRUE(named<QPlainTextEdit>("mmDados")->toPlainText().isEmpty());
}

TEST_F(ServerTest, PortThatIsNotANumberIsNotSaved)
{
    // A port is stored first, so the end of the test can show the refused entry never replaced it.
    writeSettings("PortaTCP=" + QByteArray::number(port) + "\r\n");
    open();
    // 99999 fits VPorta's five characters but is refused, with one prompt.
    named<QLineEdit>("VPorta")->setText(QStringLiteral("99999"));
    named<QPushButton>("BtIniciar")->click();
    ASSERT_EQ(prompts.shown.size(), 1) << "the port is refused";
    EXPECT_FALSE(core->server().ServerStarted());

    // Destroying the window runs its close, which writes the ports back, yet the file still holds
    // the earlier value.
    window.reset(); // closing keeps the ports
    IniProfile profile(folders.settingsFile());
    EXPECT_EQ(profile.readString(QStringLiteral("Config"), QStringLiteral("PortaTCP")),
              QString::number(port));
}

TEST_F(ServerTest, ConectaAutoListensAsSoonAsTheWindowIsShown)
{
    writeSettings("ConectaAuto=1\r\nPortaTCP=" + QByteArray::number(port) + "\r\n");
    TfmVarnelo &w = open();
    // Opening alone does not start the server; showing the window activates it.
    EXPECT_FALSE(core->server().isListening());
    w.show();
    ASSERT_TRUE(waitUntil([&] { return core->server().isListening(); }));
    EXPECT_EQ(core->server().listeningPort(), port);

    // After a stop, the next activation starts it again; one while it runs does nothing.
    named<QPushButton>("BtIniciar")->click();
    ASSERT_FALSE(core->server().isListening());
    // Calling FormActivate directly stands in for the window being activated again.
    w.FormActivate();
    EXPECT_TRUE(core->server().isListening());
    w.FormActivate();
    EXPECT_TRUE(core->server().isListening());
}

} // namespace

namespace {

TEST_F(ServerTest, ConectaAutoOnABusyPortReportsOnceAndTriesAgainAtTheNextActivation)
{
    // The squatter holds the port, so the automatic start has to fail.
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, port));
    writeSettings("ConectaAuto=1\r\nPortaTCP=" + QByteArray::number(port) + "\r\n");
    TfmVarnelo &w = open();
    w.show();
    ASSERT_TRUE(waitUntil([&] { return !prompts.shown.isEmpty(); }));
    // The wait condition never holds, so this simply runs events for 100 ms, giving any extra
    // activation time to show a second prompt.
    waitUntil([] { return false; }, 100); // any further activation would show another
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(
        prompts.shown.at(0).text.contains(QStringLiteral("A porta %1 já está em uso").arg(port)));
    EXPECT_FALSE(core->server().ServerStarted());

    // Once the port is free, the next activation starts the server.
    squatter.close();
    w.FormActivate();
    EXPECT_TRUE(core->server().isListening());
    EXPECT_EQ(named<QPushButton>("BtIniciar")->text(), QStringLiteral("Parar"));
}

} // namespace

namespace {

TEST_F(ServerTest, TermConfigListsTheGridAndChoosesTheSelectedTerminal)
{
    TerminalServer &server = start();
    auto first = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    auto second = connectFrom("127.0.0.7");
    ASSERT_TRUE(waitForRows(2));
    server.sgStatusSelectCell(1);

    named<QAction>("ConfigTerm1")->trigger();
    QWidget *tool = window->toolWindows().existing(ToolWindows::Tool::ConfigTerm);
    ASSERT_NE(tool, nullptr);
    auto *list = findNamed<QComboBox>(tool, QStringLiteral("edEndIP"));
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    // The grid's addresses are listed in row order.
    EXPECT_EQ(items, QStringList({"127.0.0.5", "127.0.0.7"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("127.0.0.7"));

    // Asked again, the window is only brought to the front.
    named<QAction>("ConfigTerm1")->trigger();
    // The same window pointer and the same item count show that the list was not filled a second
    // time.
    EXPECT_EQ(window->toolWindows().existing(ToolWindows::Tool::ConfigTerm), tool);
    EXPECT_EQ(list->count(), 2);
}

} // namespace
