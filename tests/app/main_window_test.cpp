/*
 * Tests the main window TfmVarnelo, built by the fixture over fake prompts, command runner, host,
 * clock and folders. It covers the menus and shortcuts, how first start and stored settings reach
 * the controls and the core's session and timers, and how toggles and closing write varnelo.ini.
 * It also covers which desktop call each menu item makes, and how tool windows are made once and
 * made again after deleting themselves. Each test arranges the fakes and settings before open(),
 * since the window reads them while it is built. window.reset() destroys the window, and that is
 * when closing writes the settings and the log.
 */
#include "app/status_panels.h"
#include "harness/main_window_fixture.h"
#include "platform/ini_profile.h"
#include "server/terminal_server.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

namespace {

// The expected look of one menu action; checked is compared even when checkable is false.
struct MenuCase
{
    const char *name;
    const char *caption;
    QKeySequence shortcut;
    bool checkable;
    bool checked;
};

void PrintTo(const MenuCase &c, std::ostream *os)
{
    *os << c.name;
}

class MainMenuItems : public MainWindowTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(MainMenuItems, HaveTheirCaptionShortcutAndMark)
{
    const MenuCase &c = GetParam();
    open();
    QAction *action = named<QAction>(c.name);
    ASSERT_NE(action, nullptr);
    // Captions hold accented text, so they are read as UTF-8.
    EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(action->shortcut(), c.shortcut);
    EXPECT_EQ(action->isCheckable(), c.checkable);
    EXPECT_EQ(action->isChecked(), c.checked);
}

// The name generator uses each action's object name as the case name. Parar1 and StatusAtivo1
// share the caption Status Ativo, and both start checked.
INSTANTIATE_TEST_SUITE_P(
    Items, MainMenuItems,
    ::testing::Values(
        MenuCase{"Diretrio1", "Explorar", {}, false, false},
        MenuCase{"GerenciadorDispositivo1", "Gerenciar", {}, false, false},
        MenuCase{"Pelmora1", "Pelmora", {}, false, false},
        MenuCase{"Relatorio1", "Relatório", {}, false, false},
        MenuCase{"Sair1", "Sair", {}, false, false},
        MenuCase{"UDPConfig1", "UDP Config", QKeySequence(Qt::Key_F10), false, false},
        MenuCase{"TCPConfig1", "TCP Config", QKeySequence(Qt::Key_F11), false, false},
        MenuCase{"ConfigTerm1", "Term Config", QKeySequence(Qt::Key_F12), false, false},
        MenuCase{"NetInfo1", "Net Info", {}, false, false},
        MenuCase{"ConfiguraoemLote1", "Configuração em Lote", {}, false, false},
        MenuCase{"Echo1", "Display Echo", QKeySequence(Qt::CTRL | Qt::Key_E), true, true},
        MenuCase{"ConectaAuto1", "Conecta Auto", {}, true, false},
        MenuCase{"Parar1", "Status Ativo", {}, true, true},
        MenuCase{"NRetry", "N° Retry", {}, false, false},
        MenuCase{"PedidoStatus1", "Pedido Status", {}, false, false},
        MenuCase{"TestePerifrico1", "Teste Periférico", {}, false, false},
        MenuCase{"EnviaCr1", "Envia CrLf", {}, true, true},
        MenuCase{"EnviaESC1", "Envia ESC", {}, true, false},
        MenuCase{"ControledeFluxo1", "Controle de Fluxo", {}, true, true},
        MenuCase{"N115200", "115200", {}, true, false}, MenuCase{"N9600", "9600", {}, true, true},
        MenuCase{"N2400", "2400", {}, true, false},
        MenuCase{"DesativarAutoTeste1", "Auto-Teste WiFi", {}, true, false},
        MenuCase{"Disconect1", "Reset Conexão Term", {}, false, false},
        MenuCase{"ResetTimeout1", "Reset TM Term", {}, false, false},
        MenuCase{"ResetGrid1", "Reset Grid", {}, false, false},
        MenuCase{"StatusAtivo1", "Status Ativo", {}, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, MenuBarHasTheThreeMenusInOrder)
{
    open();
    auto *bar = named<QMenuBar>("MainMenu1");
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    QStringList mnemonics;
    for (QAction *menu : bar->actions()) {
        // The captions as shown; '&' marks the Alt key letter, which is not drawn.
        titles.append(QString(menu->text()).remove(QLatin1Char('&')));
        // mnemonic turns the & marker into its Alt sequence; for Arquivo the marked letter gives
        // Alt+A.
        mnemonics.append(QKeySequence::mnemonic(menu->text()).toString());
    }
    EXPECT_EQ(titles, QStringList({"Arquivo", "Ferramentas", "Configuração"}));
    EXPECT_EQ(mnemonics, QStringList({"Alt+A", "Alt+F", "Alt+C"}));
}

// With no settings file, opening writes the seven first-start keys, which do not include Status.
// The window is narrow, its server stopped, Pelmora hidden, and no prompt shown.
TEST_F(MainWindowTest, FirstStartCreatesTheSettingsFileAndStartsStopped)
{
    TfmVarnelo &w = open();
    IniProfile written(folders.settingsFile());
    EXPECT_EQ(written.keys(QStringLiteral("Config")).size(), 7);
    EXPECT_FALSE(written.keyExists(QStringLiteral("Config"), QStringLiteral("Status")));
    EXPECT_EQ(w.width(), TfmVarnelo::kNarrowWidth);
    EXPECT_EQ(named<QLineEdit>("VPorta")->text(), QStringLiteral("1001"));
    EXPECT_EQ(named<QPushButton>("BtIniciar")->text(), QStringLiteral("Iniciar"));
    EXPECT_FALSE(core->server().ServerStarted());
    EXPECT_EQ(core->session().PrintPortLetter, QStringLiteral("h"));
    EXPECT_EQ(core->session().biometricRowStates.front(), 255);
    EXPECT_FALSE(named<QAction>("Pelmora1")->isVisible());
    EXPECT_TRUE(prompts.shown.isEmpty());
    // The ARP table is read at start, and nothing is opened on the desktop.
    EXPECT_EQ(host.arpReads, 1);
    EXPECT_TRUE(desktop.calls.isEmpty());
}

TEST_F(MainWindowTest, StoredSettingsReachTheirControls)
{
    // Every stored key reaches its control. The 38400 item takes the check from the default 9600
    // item, and the two intervals land on the status and peripheral timers.
    writeSettings("BaudRate=38400\r\nStatus=1500\r\nPeriferico=700\r\nAutoTesteWiFi=1\r\n"
                  "ConectaAuto=1\r\nProtocolo=1\r\nPortaCOM=3\r\nPortaTCP=2345\r\nRetry=6\r\n");
    open();
    EXPECT_TRUE(named<QAction>("N38400")->isChecked());
    EXPECT_FALSE(named<QAction>("N9600")->isChecked());
    EXPECT_EQ(core->session().baudRate, 38400);
    EXPECT_EQ(core->tmStatus().interval(), 1500);
    EXPECT_EQ(core->tmPeriferico().interval(), 700);
    EXPECT_TRUE(named<QAction>("DesativarAutoTeste1")->isChecked());
    EXPECT_TRUE(named<QAction>("ConectaAuto1")->isChecked());
    EXPECT_TRUE(named<QCheckBox>("cbProtocolo")->isChecked());
    EXPECT_EQ(named<QLineEdit>("edPortaCom")->text(), QStringLiteral("3"));
    EXPECT_EQ(named<QLineEdit>("VPorta")->text(), QStringLiteral("2345"));
    EXPECT_EQ(core->session().retryLimit, 6);
}

TEST_F(MainWindowTest, UnreadableBaudRateStillReadsTheRest)
{
    // A bad BaudRate leaves the 9600 item checked, while the other keys are still applied.
    writeSettings("BaudRate=rapido\r\nPortaTCP=2345\r\nRetry=3\r\n");
    open();
    EXPECT_TRUE(named<QAction>("N9600")->isChecked());
    EXPECT_EQ(named<QLineEdit>("VPorta")->text(), QStringLiteral("2345"));
    EXPECT_EQ(core->session().retryLimit, 3);
}

TEST_F(MainWindowTest, UnwritableSettingsFileIsReportedAndStartUpGoesOn)
{
    // A program folder that is really a file: nothing can be written in it.
    QFile blocker(folders.program + QStringLiteral("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The program folder now points inside a regular file, so writing the settings at first start
    // fails.
    folders.program = blocker.fileName() + QLatin1Char('/');

    open();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Erro"));
    // The message joins a fixed text ending in CR, the folder, and kSettingsWriteFix, which
    // mentions the --dir option.
    EXPECT_EQ(prompts.shown.at(0).text,
              QStringLiteral("Erro ao escrever no arquivo de configuração em:\r") +
                  folders.program + VarneloCore::kSettingsWriteFix);
    EXPECT_TRUE(VarneloCore::kSettingsWriteFix.contains(QStringLiteral("--dir")));
    EXPECT_EQ(prompts.shown.at(0).icon, Prompts::Icon::Error);
    // Start-up goes on with the default port and a stopped server.
    EXPECT_EQ(named<QLineEdit>("VPorta")->text(), QStringLiteral("1001"));
    EXPECT_FALSE(core->server().ServerStarted());
}

TEST_F(MainWindowTest, StatusBarShowsThePcsAddresses)
{
    host.addresses = {QStringLiteral("10.0.0.5"), QStringLiteral("192.168.0.10")};
    TfmVarnelo &w = open();
    EXPECT_EQ(w.statusPanels().text(0), QStringLiteral("Endereço IP"));
    EXPECT_EQ(w.statusPanels().text(1), QStringLiteral("192.168.0.10\\10.0.0.5"));
    EXPECT_EQ(core->session().LocalAddresses, QStringList({"192.168.0.10", "10.0.0.5", "", ""}));
}

TEST_F(MainWindowTest, StatusBarShowsASingleAddressAlone)
{
    host.addresses = {QStringLiteral("10.0.0.5")};
    EXPECT_EQ(open().statusPanels().text(1), QStringLiteral("10.0.0.5"));
}

TEST_F(MainWindowTest, LongStatusReportDoesNotWidenTheWindow)
{
    TfmVarnelo &w = open();
    w.show();
    // The width hint is taken after show. Long panel texts must not raise it, yet the text is kept
    // whole: 19 characters of prefix plus 400 make 419.
    const int width = w.minimumSizeHint().width();
    w.statusPanels().setText(1, QString(300, QLatin1Char('1')));
    w.statusPanels().setText(2, QStringLiteral("Ping indisponível: ") +
                                    QString(400, QLatin1Char('x')));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.minimumSizeHint().width(), width);
    EXPECT_EQ(w.statusPanels().text(2).size(), 419);
}

TEST_F(MainWindowTest, ConectaAutoTogglesItsKey)
{
    open();
    // Each trigger flips the item: on writes ConectaAuto=1, off deletes the key, and a reopened
    // window then shows the item unchecked.
    named<QAction>("ConectaAuto1")->trigger();
    EXPECT_EQ(IniProfile(folders.settingsFile())
                  .readString(QStringLiteral("Config"), QStringLiteral("ConectaAuto")),
              QStringLiteral("1"));
    named<QAction>("ConectaAuto1")->trigger();
    EXPECT_FALSE(IniProfile(folders.settingsFile())
                     .keyExists(QStringLiteral("Config"), QStringLiteral("ConectaAuto")));
    window.reset();
    open();
    EXPECT_FALSE(named<QAction>("ConectaAuto1")->isChecked());
}

TEST_F(MainWindowTest, AutoTesteWiFiTogglesItsKey)
{
    open();
    named<QAction>("DesativarAutoTeste1")->trigger();
    // readBool with default false reads true only because the key was written.
    EXPECT_TRUE(IniProfile(folders.settingsFile())
                    .readBool(QStringLiteral("Config"), QStringLiteral("AutoTesteWiFi"), false));
    named<QAction>("DesativarAutoTeste1")->trigger();
    EXPECT_FALSE(IniProfile(folders.settingsFile())
                     .keyExists(QStringLiteral("Config"), QStringLiteral("AutoTesteWiFi")));
}

TEST_F(MainWindowTest, StatusAtivoStartsAndStopsThePollTimerFromEitherMenu)
{
    open();
    auto *timer = &core->tmStatus();
    // Parar1 in the menu and StatusAtivo1 in the popup mirror each other. Triggering one unchecks
    // both and stops tmStatus; triggering the other checks both again and restarts it.
    auto *menuItem = named<QAction>("Parar1");
    auto *popupItem = named<QAction>("StatusAtivo1");
    menuItem->trigger();
    EXPECT_FALSE(menuItem->isChecked());
    EXPECT_FALSE(popupItem->isChecked());
    EXPECT_FALSE(timer->isActive());
    popupItem->trigger();
    EXPECT_TRUE(menuItem->isChecked());
    EXPECT_TRUE(popupItem->isChecked());
    EXPECT_TRUE(timer->isActive());
}

TEST_F(MainWindowTest, ClosingKeepsPortsAndMode)
{
    open();
    // These edits and the checkbox reach the file only when reset destroys the window.
    named<QLineEdit>("edPortaCom")->setText(QStringLiteral("4"));
    named<QLineEdit>("VPorta")->setText(QStringLiteral("4321"));
    named<QCheckBox>("cbProtocolo")->setChecked(true);

    window.reset();
    IniProfile kept(folders.settingsFile());
    EXPECT_EQ(kept.readString(QStringLiteral("Config"), QStringLiteral("PortaCOM")), "4");
    EXPECT_EQ(kept.readString(QStringLiteral("Config"), QStringLiteral("PortaTCP")), "4321");
    EXPECT_EQ(kept.readString(QStringLiteral("Config"), QStringLiteral("Protocolo")), "1");
    // Without cbCriaLog, no Log.txt is made at close.
    EXPECT_FALSE(QFile::exists(folders.program + QStringLiteral("Log.txt")));
}

TEST_F(MainWindowTest, ClosingWithCriarLogRecordsTheClose)
{
    open();
    named<QCheckBox>("cbCriaLog")->setChecked(true);
    window.reset();
    QFile log(folders.program + QStringLiteral("Log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    // The close record is the log's second line and carries the fake clock's time.
    EXPECT_TRUE(lines.at(1).startsWith("Sistema Desativado: 02/01 - 03:04:05"));
}

struct LaunchCase
{
    const char *item;
    DesktopCall::Kind kind;
    const char *path; // "%1" stands for the program folder
    // tool is compared for every call, so the cases that are not RunTool still name one,
    // DeviceManager.
    Desktop::Tool tool;
};

void PrintTo(const LaunchCase &c, std::ostream *os)
{
    *os << c.item;
}

class MenuLaunches : public MainWindowTest, public ::testing::WithParamInterface<LaunchCase>
{
};

TEST_P(MenuLaunches, AskTheDesktopForTheirFolderFileOrTool)
{
    const LaunchCase &c = GetParam();
    open();
    // Calls made while opening are cleared, so only the item's own call is compared.
    desktop.calls.clear();
    named<QAction>(c.item)->trigger();
    const DesktopCall expected{
        c.kind, QString::fromLatin1(c.path).replace(QStringLiteral("%1"), folders.program), c.tool};
    EXPECT_EQ(desktop.calls, (QList<DesktopCall>{expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuLaunches,
    ::testing::Values(
        LaunchCase{"Diretrio1", DesktopCall::Kind::OpenFolder, "%1", Desktop::Tool::DeviceManager},
        LaunchCase{"GerenciadorDispositivo1", DesktopCall::Kind::RunTool, "",
                   Desktop::Tool::DeviceManager},
        LaunchCase{"Pelmora1", DesktopCall::Kind::OpenFile, "/Pelmora/Tolvex.ini",
                   Desktop::Tool::DeviceManager},
        LaunchCase{"NetInfo1", DesktopCall::Kind::RunTool, "", Desktop::Tool::NetworkConnections}),
    [](const auto &info) { return std::string(info.param.item); });

TEST_F(MainWindowTest, ToolWindowIsMadeOnceThenBroughtToTheFront)
{
    TfmVarnelo &w = open();
    int made = 0;
    // The factory counts how often it is called, so the second trigger must only bring forward the
    // window already made. WA_DeleteOnClose makes closing destroy it.
    w.setToolFactory(ToolWindows::Tool::TcpConfig, [&](const TfmVarnelo::ToolRequest &) {
        ++made;
        auto *tool = new QWidget(nullptr, Qt::Window);
        tool->setAttribute(Qt::WA_DeleteOnClose);
        return tool;
    });
    named<QAction>("TCPConfig1")->trigger();
    named<QAction>("TCPConfig1")->trigger();
    EXPECT_EQ(made, 1);
    QWidget *tool = w.toolWindows().existing(ToolWindows::Tool::TcpConfig);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());

    // A window that deletes itself on close is made anew at the next use.
    tool->close();
    // Qt deletes a WA_DeleteOnClose window later rather than at close, so the test waits until
    // existing() no longer finds it.
    ASSERT_TRUE(waitUntil([&] { return !w.toolWindows().existing(ToolWindows::Tool::TcpConfig); }));
    named<QAction>("TCPConfig1")->trigger();
    EXPECT_EQ(made, 2);
}

TEST_F(MainWindowTest, ToolWithoutAWindowYetDoesNothing)
{
    TfmVarnelo &w = open();
    // No factory is set for UdpConfig here, and the trigger leaves no UdpConfig window.
    named<QAction>("UDPConfig1")->trigger();
    EXPECT_EQ(w.toolWindows().existing(ToolWindows::Tool::UdpConfig), nullptr);
}

TEST_F(MainWindowTest, TermConfigOpensWithThePcsAddressesWhenNoTerminalIsSelected)
{
    host.addresses = {QStringLiteral("10.0.0.5"), QStringLiteral("192.168.0.10")};
    TfmVarnelo &w = open();
    TfmVarnelo::ToolRequest seen;
    // The request is copied out of the factory. With no terminal selected, it lists the PC's
    // addresses in the status bar's order, with the first one selected.
    w.setToolFactory(ToolWindows::Tool::ConfigTerm, [&](const TfmVarnelo::ToolRequest &r) {
        seen = r;
        return new QWidget(nullptr, Qt::Window);
    });
    named<QAction>("ConfigTerm1")->trigger();
    EXPECT_EQ(seen.addresses.items, QStringList({"192.168.0.10", "10.0.0.5"}));
    EXPECT_EQ(seen.addresses.selected, 0);
}

} // namespace

namespace {

// With no factory set for TcpConfig, the window makes its own configuration window. The second
// trigger reuses it, and the QPointer becomes null once closing deletes the window.
TEST_F(MainWindowTest, TcpConfigOpensTheConfigurationWindowAndMakesItAnewAfterClosing)
{
    TfmVarnelo &w = open();
    named<QAction>("TCPConfig1")->trigger();
    QPointer<QWidget> first = w.toolWindows().existing(ToolWindows::Tool::TcpConfig);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Norvask - Configuração Terminal 2G "));
    named<QAction>("TCPConfig1")->trigger();
    EXPECT_EQ(w.toolWindows().existing(ToolWindows::Tool::TcpConfig), first.data());

    first->close();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    named<QAction>("TCPConfig1")->trigger();
    EXPECT_NE(w.toolWindows().existing(ToolWindows::Tool::TcpConfig), nullptr);
}

} // namespace
