// The program's start-up, menu actions and close run over a real core, with no
// window: the face is a recording MainView, the server's views are the plain
// fakes of the server tests, and terminals are loopback clients.

#include "core/main_actions.h"
#include "core/main_view.h"
#include "core/varnelo_core.h"
#include "harness/core_fixture.h"
#include "network/vendor_prefixes.h"
#include "platform/clock.h"
#include "platform/ini_profile.h"
#include "server/fake_window_view.h"
#include "server/terminal_server.h"

#include <QFile>
#include <QHostAddress>
#include <QSysInfo>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {


// The face as a list of what it was told, and the ticks and close values a
// test sets.
class RecordingMainView final : public MainView
{
public:
    // Every show call appends a tag to calls and stores its argument, so tests can check both the
    // order of calls and their values.
    void showPelmoraItem(bool present) override
    {
        calls << QStringLiteral("pelmora");
        pelmora = present;
    }
    void showLocalAddresses(const QString &joined) override
    {
        calls << QStringLiteral("addresses");
        addresses = joined;
    }
    void showSettingsWriteError(const QString &text) override
    {
        calls << QStringLiteral("error");
        errors << text;
    }
    // Only the fourth vendor prefix is kept, since it is the one the tests compare.
    void showSettings(const MainSettingsValues &values, const VendorPrefixes &prefixes) override
    {
        calls << QStringLiteral("settings");
        settings = values;
        fourthPrefix = prefixes.fourth();
    }
    // Answers with connectAuto, which the test sets in place of the menu tick.
    [[nodiscard]] bool connectAutoTicked() const override { return connectAuto; }
    void showStatusActive(bool active) override { statusActive = active; }
    void closeToolWindows() override { calls << QStringLiteral("tools"); }
    // Returns onClose, which tests fill to choose what a close keeps and writes.
    [[nodiscard]] Closing closing() const override { return onClose; }
    // Counts endApplication calls; the Sair and BtSair tests expect exactly one.
    void endApplication() override { ++ended; }

    QStringList calls;
    bool pelmora = false;
    QString addresses;
    QStringList errors;
    // Held as an optional so that "never shown" can be told apart from default values.
    std::optional<MainSettingsValues> settings;
    QString fourthPrefix;
    bool connectAuto = false;
    std::optional<bool> statusActive;
    Closing onClose;
    int ended = 0;
};

class MainActionsTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ArpEntry terminal;
        terminal.address = QStringLiteral("127.0.0.5");
        terminal.mac = {0x02, 0xa0, 0xc1, 0xd2, 0xe1, 0x23};
        terminal.device = QStringLiteral("lo");
        host.arp = QList<ArpEntry>{terminal};
        host.addresses = {QStringLiteral("10.0.0.5"), QStringLiteral("192.168.0.10")};
    }

    // The actions go before the core they act on.
    void TearDown() override
    {
        actions.reset();
        CoreTest::TearDown();
    }

    // The core with the fake server views attached, and the actions over it.
    MainActions &make(QString pelmoraFile = {}, MainActions::SaveReport saveReport = {})
    {
        // build() creates the core first. The actions then take the core, the recording face, the
        // Pelmora file path and the report saver.
        build();
        actions = std::make_unique<MainActions>(MainActions::Parts{
            *core, face, std::move(pelmoraFile), std::move(saveReport)});
        return *actions;
    }

    // Started with the server listening on a free port, as "Conecta Auto" does.
    MainActions &makeListening()
    {
        port = FreeTcpPort();
        EXPECT_NE(port, 0);
        // The fake server view's port text, which the start on activation uses.
        view.port = QString::number(port);
        face.connectAuto = true;
        MainActions &a = make();
        (void)a.startUp();
        a.activated();
        EXPECT_TRUE(core->server().isListening());
        return a;
    }

    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        auto client = CoreTest::connectFrom(source, port);
        EXPECT_TRUE(waitUntil(
            [&] { return core->server().FindConnection(QString::fromLatin1(source)) >= 0; }));
        return client;
    }

    // Built on each call, so it reads what has been written since the last call.
    IniProfile settingsFile() const { return IniProfile(folders.settingsFile()); }

    RecordingMainView face;
    quint16 port = 0;
    std::unique_ptr<MainActions> actions;
};

TEST_F(MainActionsTest, FirstStartWritesTheSettingsAndShowsTheDefaults)
{
    // With no settings file, start-up writes seven Config keys and shows defaults such as TCP port
    // 1001 and COM port 1.
    const std::optional<MainSettingsValues> values = make().startUp();
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(face.calls, QStringList({"pelmora", "addresses", "settings"}));
    EXPECT_EQ(settingsFile().keys(QStringLiteral("Config")).size(), 7);
    EXPECT_EQ(face.settings->tcpPort, QStringLiteral("1001"));
    EXPECT_EQ(face.settings->comPort, QStringLiteral("1"));
    EXPECT_FALSE(face.settings->connectAuto);
    EXPECT_EQ(face.addresses, QStringLiteral("192.168.0.10\\10.0.0.5"));
    EXPECT_EQ(core->session().PrintPortLetter, QStringLiteral("h"));
    EXPECT_TRUE(prompts.shown.isEmpty());
    // The ARP table is read once, at start.
    EXPECT_EQ(host.arpReads, 1);
}

TEST_F(MainActionsTest, StoredSettingsReachTheCoreAndTheFace)
{
    // PrefixosMAC holds five prefixes, and its fourth entry, 0AB4E6, is the one both the face and
    // configTermState receive.
    ASSERT_TRUE(dirs.writeConfig("BaudRate=38400\r\nStatus=1500\r\nPeriferico=700\r\n"
                                 "AutoTesteWiFi=1\r\nProtocolo=1\r\nPortaCOM=3\r\n"
                                 "PortaTCP=2345\r\nRetry=6\r\n"
                                 "PrefixosMAC=02A0C1D2E,02A0C1D2F,02A0C1D30,0AB4E6,06C8F0\r\n"));
    const std::optional<MainSettingsValues> values = make().startUp();
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(core->session().baudRate, 38400);
    EXPECT_EQ(core->tmStatus().interval(), 1500);
    EXPECT_EQ(core->tmPeriferico().interval(), 700);
    EXPECT_EQ(core->session().retryLimit, 6);
    ASSERT_TRUE(face.settings.has_value());
    EXPECT_TRUE(face.settings->autoTestWifi);
    EXPECT_TRUE(face.settings->protocol);
    EXPECT_EQ(face.settings->comPort, QStringLiteral("3"));
    EXPECT_EQ(face.settings->tcpPort, QStringLiteral("2345"));
    EXPECT_EQ(face.fourthPrefix, QStringLiteral("0AB4E6"));
    EXPECT_EQ(core->configTermState().fourthVendorPrefix, QStringLiteral("0AB4E6"));
}

TEST_F(MainActionsTest, UnwritableSettingsFileIsToldAndNothingIsRead)
{
    // A program folder that is really a file: nothing can be written in it.
    QFile blocker(folders.program + QStringLiteral("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The program folder becomes a path below a regular file, so the settings file cannot be
    // created.
    folders.program = blocker.fileName() + QLatin1Char('/');

    // A failed write gives no values. The face gets its error after pelmora and addresses, and
    // settings are never shown.
    EXPECT_FALSE(make().startUp().has_value());
    EXPECT_EQ(face.calls, QStringList({"pelmora", "addresses", "error"}));
    ASSERT_EQ(face.errors.size(), 1);
    // The message is the fixed text, then the program folder, then VarneloCore::kSettingsWriteFix.
    EXPECT_EQ(face.errors.at(0), QStringLiteral("Erro ao escrever no arquivo de configuração em:\r") +
                                     folders.program + VarneloCore::kSettingsWriteFix);
    EXPECT_FALSE(face.settings.has_value());
    // The face shows it as it likes; the actions open no box of their own.
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(MainActionsTest, PelmoraItemFollowsItsFile)
{
    // Only the file's existence counts; it is empty.
    QFile present(folders.program + QStringLiteral("Tolvex.ini"));
    ASSERT_TRUE(present.open(QIODevice::WriteOnly));
    present.close();
    (void)make(present.fileName()).startUp();
    EXPECT_TRUE(face.pelmora);

    // The actions are reset before the core, as in TearDown, so that the next make() builds both
    // anew.
    actions.reset();
    core.reset();
    (void)make(folders.program + QStringLiteral("missing.ini")).startUp();
    EXPECT_FALSE(face.pelmora);
}

TEST_F(MainActionsTest, WithoutConectaAutoActivationLeavesTheServerStopped)
{
    MainActions &a = make();
    (void)a.startUp();
    // activatedOnce() stays false until the first call to activated().
    EXPECT_FALSE(a.activatedOnce());
    a.activated();
    EXPECT_TRUE(a.activatedOnce());
    EXPECT_FALSE(core->server().ServerStarted());
    EXPECT_FALSE(core->server().isListening());
}

TEST_F(MainActionsTest, ConectaAutoStartsTheServerOnceAndLaterActivationsKeepIt)
{
    MainActions &a = makeListening();
    EXPECT_EQ(core->server().listeningPort(), port);
    // Coming back to the window does not stop what the first activation started.
    a.activated();
    a.FormActivate();
    EXPECT_TRUE(core->server().isListening());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(MainActionsTest, FailedAutomaticStartLetsTheNextActivationPassThenTriesAgain)
{
    QTcpServer holder;
    // Port 0 lets the system choose one, and the holder keeps it busy.
    ASSERT_TRUE(holder.listen(QHostAddress::AnyIPv4, 0));
    view.port = QString::number(holder.serverPort());
    face.connectAuto = true;
    MainActions &a = make();
    (void)a.startUp();

    // The first activation tries to start the server, fails, and shows one prompt captioned
    // "Aviso".
    a.activated();
    EXPECT_FALSE(core->server().ServerStarted());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Aviso"));
    // The activation the message's closing brings.
    a.activated();
    EXPECT_EQ(prompts.shown.size(), 1);
    // A later one tries again, and now the port is free.
    holder.close();
    // The third activation tries again and starts the server without a new prompt.
    a.activated();
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(core->server().isListening());
}

TEST_F(MainActionsTest, CloseKeepsTheSettingsWritesTheLogsOnceAndDropsTheTerminals)
{
    MainActions &a = makeListening();
    auto terminal = connectFrom("127.0.0.5");
    face.calls.clear();
    // The kept values are COM 4, TCP 4321 and protocol on. With both flags true the close writes
    // Log.txt and Log.csv; the quiet test below sets both false and gets neither.
    face.onClose = {MainView::KeptSettings{QStringLiteral("4"), QStringLiteral("4321"), true},
                    true, true};
    a.FormDestroy();
    EXPECT_TRUE(a.closed());
    // After the clear, the only face call during the close is closing the tool windows.
    EXPECT_EQ(face.calls, QStringList({"tools"}));
    const IniProfile kept = settingsFile();
    EXPECT_EQ(kept.readString(QStringLiteral("Config"), QStringLiteral("PortaCOM")), "4");
    EXPECT_EQ(kept.readString(QStringLiteral("Config"), QStringLiteral("PortaTCP")), "4321");
    EXPECT_EQ(kept.readString(QStringLiteral("Config"), QStringLiteral("Protocolo")), "1");

    const QByteArray log = programFile(QStringLiteral("Log.txt"));
    // The timestamp comes from the fixture's clock, not from wall time.
    EXPECT_TRUE(log.contains("Sistema Desativado: 02/01 - 03:04:05")) << log.toStdString();
    EXPECT_TRUE(log.contains("\r\nTerminais:\r\n127.0.0.5")) << log.toStdString();
    const QByteArray csv = programFile(QStringLiteral("Log.csv"));
    EXPECT_FALSE(csv.isEmpty());
    EXPECT_FALSE(core->server().isListening());
    EXPECT_FALSE(core->tmStatus().isActive());

    // A second close (the destructor after closeEvent, a signal) adds nothing.
    clock.advance(60000);
    a.FormDestroy();
    EXPECT_EQ(face.calls, QStringList({"tools"}));
    // Unchanged logs and calls show that a second FormDestroy returns early.
    EXPECT_EQ(programFile(QStringLiteral("Log.txt")), log);
    EXPECT_EQ(programFile(QStringLiteral("Log.csv")), csv);
}

TEST_F(MainActionsTest, QuietCloseLeavesTheSettingsAndWritesNoLog)
{
    ASSERT_TRUE(dirs.writeConfig("PortaCOM=2\r\n"));
    MainActions &a = make();
    (void)a.startUp();
    const QByteArray before = programFile(QFileInfo(folders.settingsFile()).fileName());
    // No settings to keep and both flags false: the settings file must stay byte for byte the
    // same.
    face.onClose = {std::nullopt, false, false};
    a.FormDestroy();
    EXPECT_EQ(programFile(QFileInfo(folders.settingsFile()).fileName()), before);
    EXPECT_FALSE(QFile::exists(folders.program + QStringLiteral("Log.txt")));
    EXPECT_FALSE(QFile::exists(folders.program + QStringLiteral("Log.csv")));
}

TEST_F(MainActionsTest, BtSairStopsListeningButKeepsTheTerminalsUntilTheClose)
{
    MainActions &a = makeListening();
    auto terminal = connectFrom("127.0.0.5");
    // BtSair ends the application and stops listening, but the connection and the open state
    // remain until the close.
    a.BtSairClick();
    EXPECT_EQ(face.ended, 1);
    EXPECT_FALSE(core->server().isListening());
    EXPECT_GE(core->server().FindConnection(QStringLiteral("127.0.0.5")), 0);
    EXPECT_FALSE(a.closed());
}

TEST_F(MainActionsTest, SairStopsTheTimersAndListening)
{
    MainActions &a = makeListening();
    auto terminal = connectFrom("127.0.0.5");
    core->tmPeriferico().start();
    a.Sair1Click();
    EXPECT_EQ(face.ended, 1);
    EXPECT_FALSE(core->server().isListening());
    EXPECT_FALSE(core->tmStatus().isActive());
    EXPECT_FALSE(core->tmPeriferico().isActive());
    // The terminals go with the server, when the face lets go of the core.
    EXPECT_GE(core->server().FindConnection(QStringLiteral("127.0.0.5")), 0);
    EXPECT_FALSE(a.closed());
    actions.reset();
    // Once the core is detached, its server lets go of the terminal, which the client sees as a
    // disconnect.
    core->detach();
    EXPECT_TRUE(terminal->waitForDisconnect());
}

// Describes one launch menu item: the MainActions member to call and the single desktop call it
// must produce, with its kind, path and tool compared as a whole.
struct LaunchCase
{
    const char *name;
    void (MainActions::*action)();
    DesktopCall::Kind kind;
    const char *path; // "%1" stands for the program folder, "%2" for the Pelmora file
    Desktop::Tool tool;
};

TEST_F(MainActionsTest, LaunchItemsGoThroughTheDesktop)
{
    const QString pelmora = folders.program + QStringLiteral("Tolvex.ini");
    const LaunchCase cases[] = {
        {"Diretrio1", &MainActions::Diretrio1Click, DesktopCall::Kind::OpenFolder, "%1",
         Desktop::Tool::DeviceManager},
        {"GerenciadorDispositivo1", &MainActions::GerenciadorDispositivo1Click,
         DesktopCall::Kind::RunTool, "", Desktop::Tool::DeviceManager},
        {"Pelmora1", &MainActions::Pelmora1Click, DesktopCall::Kind::OpenFile, "%2",
         Desktop::Tool::DeviceManager},
        {"NetInfo1", &MainActions::NetInfo1Click, DesktopCall::Kind::RunTool, "",
         Desktop::Tool::NetworkConnections},
    };
    MainActions &a = make(pelmora);
    for (const LaunchCase &c : cases) {
        SCOPED_TRACE(c.name);
        desktop.calls.clear();
        (a.*c.action)();
        ASSERT_EQ(desktop.calls.size(), 1);
        // Fills in the placeholders: Diretrio1, for example, expects OpenFolder on
        // folders.program, and Pelmora1 expects OpenFile on the Pelmora path.
        const QString path = QString::fromLatin1(c.path)
                                 .replace(QStringLiteral("%1"), folders.program)
                                 .replace(QStringLiteral("%2"), pelmora);
        EXPECT_EQ(desktop.calls.at(0), (DesktopCall{c.kind, path, c.tool}));
    }
}

// Pairs a settings key with the toggle action that writes or deletes it.
struct ToggleCase
{
    const char *key;
    void (MainActions::*action)(bool);
};

TEST_F(MainActionsTest, ConfigurationTogglesWriteOrDeleteTheirKey)
{
    const ToggleCase cases[] = {{"ConectaAuto", &MainActions::ConectaAuto1Click},
                                {"AutoTesteWiFi", &MainActions::DesativarAutoTeste1Click}};
    MainActions &a = make();
    (void)a.startUp();
    for (const ToggleCase &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        (a.*c.action)(true);
        EXPECT_EQ(settingsFile().readString(QStringLiteral("Config"), key), QStringLiteral("1"));
        (a.*c.action)(false);
        EXPECT_FALSE(settingsFile().keyExists(QStringLiteral("Config"), key));
    }
    // What the next start reads.
    actions.reset();
    core.reset();
    (void)make().startUp();
    // Since both keys were deleted last, a fresh start reads both options as off.
    EXPECT_FALSE(face.settings->connectAuto);
    EXPECT_FALSE(face.settings->autoTestWifi);
}

TEST_F(MainActionsTest, StatusAtivoRunsThePollAndTicksBothItems)
{
    MainActions &a = make();
    (void)a.startUp();
    // Parar1Click(true) starts tmStatus and tells the face true; false stops it and tells the face
    // false.
    a.Parar1Click(true);
    EXPECT_TRUE(core->tmStatus().isActive());
    EXPECT_EQ(face.statusActive, std::optional<bool>(true));
    a.Parar1Click(false);
    EXPECT_FALSE(core->tmStatus().isActive());
    EXPECT_EQ(face.statusActive, std::optional<bool>(false));
}

TEST_F(MainActionsTest, ReportIsSavedWithThisPcsHeaderInTheProgramFolder)
{
    int saved = 0;
    CommissioningReport::Header header;
    QString startFolder;
    Prompts *given = nullptr;
    // The report saver records what it is handed instead of saving, and returns true.
    MainActions &a = make({}, [&](const SessionJournal &, const CommissioningReport::Header &h,
                                  Prompts &p, const QString &folder) {
        ++saved;
        header = h;
        given = &p;
        startFolder = folder;
        return true;
    });
    (void)a.startUp();
    a.Relatorio1Click();
    ASSERT_EQ(saved, 1);
    // The header's time is the test clock's now, and its name and addresses are this PC's.
    EXPECT_EQ(header.generatedAt, clock.now());
    EXPECT_EQ(header.pcName, QSysInfo::machineHostName());
    EXPECT_EQ(header.pcAddresses, core->session().LocalAddresses);
    EXPECT_EQ(given, &prompts);
    EXPECT_EQ(startFolder, folders.program);
}

TEST_F(MainActionsTest, ToolContextNamesTheSelectedTerminalAndItsMac)
{
    MainActions &a = makeListening();
    // With nothing selected, terminal and MAC are empty, and localAddresses is padded to four
    // entries with empty strings.
    MainActions::ToolContext none = a.toolContext();
    EXPECT_TRUE(none.selectedTerminal.isEmpty());
    EXPECT_TRUE(none.selectedMac.isEmpty());
    EXPECT_EQ(none.localAddresses, QStringList({"192.168.0.10", "10.0.0.5", "", ""}));

    auto terminal = connectFrom("127.0.0.5");
    core->server().setSelectedTerminal(QStringLiteral("127.0.0.5"));
    const MainActions::ToolContext selected = a.toolContext();
    EXPECT_EQ(selected.selectedTerminal, QStringLiteral("127.0.0.5"));
    // The MAC is the one the grid holds for the selected address, filled through the loopback ARP
    // entry.
    EXPECT_EQ(selected.selectedMac, core->server().grid().macOf(QStringLiteral("127.0.0.5")));
    EXPECT_FALSE(selected.selectedMac.isEmpty());
    EXPECT_TRUE(selected.gridAddresses.contains(QStringLiteral("127.0.0.5")));
}

} // namespace
