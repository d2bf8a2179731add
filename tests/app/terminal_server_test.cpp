#include "app/bit_buttons.h"
#include "app/status_panels.h"
#include "harness/free_port.h"
#include "harness/main_window_fixture.h"
#include "platform/ini_profile.h"
#include "server/connection_list.h"
#include "server/listen_failure.h"
#include "server/terminal_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

namespace {

using Col = StatusGridModel::Column;

// The ARP table the PC would hold after talking to the loopback terminals
// (the last one is not the maker's).
const QList<ArpEntry> kArpTable = ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"},
                                              {"127.0.1.5", "06-c8-f0-00-00-00"},
                                              {"127.0.0.7", "00-1a-2b-3c-4d-5e"}});

class ServerTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        host.arp = kArpTable;
        port = FreeTcpPort();
        ASSERT_NE(port, 0);
    }

    TerminalServer &start()
    {
        open();
        named<QLineEdit>("VPorta")->setText(QString::number(port));
        named<QPushButton>("BtIniciar")->click();
        EXPECT_TRUE(core->server().isListening());
        return core->server();
    }

    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
        EXPECT_TRUE(client->connectTo(port));
        return client;
    }

    bool waitForRows(int rows)
    {
        return waitUntil([&] {
            const StatusGridModel &grid = core->server().grid();
            return grid.rowCount() == rows && !grid.cell(rows - 1, Col::Ip).isEmpty();
        });
    }

    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < StatusGridModel::kColumns; ++c)
            cells.append(core->server().grid().cell(r, c));
        return cells;
    }
};

TEST_F(ServerTest, Vt100GreetingShowsTheTerminalItsAddressAndMac)
{
    start();
    auto client = connectFrom("127.0.0.5");
    const QByteArray expected = "\x1b[H\x1b[J127.0.0.5\r\n02A0C1D2E123";
    ASSERT_TRUE(client->waitForData(expected));
    EXPECT_EQ(client->received(), expected);
}

TEST_F(ServerTest, Vt100GreetingWithoutAKnownMacEndsAfterTheAddress)
{
    host.arp = QList<ArpEntry>();
    start();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(client->waitForData("127.0.0.5\r\n"));
    EXPECT_EQ(client->received(), QByteArray("\x1b[H\x1b[J127.0.0.5\r\n"));
    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.5", "MAC.DESC", "TM:200", "001"}));
}

TEST_F(ServerTest, ProtocolGreetingClearsThenWritesTheAddress)
{
    open();
    named<QCheckBox>("cbProtocolo")->setChecked(true);
    named<QLineEdit>("VPorta")->setText(QString::number(port));
    named<QPushButton>("BtIniciar")->click();
    auto client = connectFrom("127.0.0.5");
    const QByteArray expected = "\x02L\x03\x02"
                                "D127.0.0.5\x03";
    ASSERT_TRUE(client->waitForData(expected));
    EXPECT_EQ(client->received(), expected);
}

TEST_F(ServerTest, AcceptListsTheTerminalAndSelectsTheFirst)
{
    TerminalServer &server = start();
    auto first = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    auto second = connectFrom("127.0.1.5");
    ASSERT_TRUE(waitForRows(2));

    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.5", "02A0C1D2E123", "TM:200", "001"}));
    EXPECT_EQ(row(1), QStringList({"", "127.0.1.5", "06C8F0000000", "TM:200", "002"}))
        << "127.0.0.5 and 127.0.1.5 share slot 5's connection count";
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.5"));
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.5")].ConnectCount, 2);

    const QStringList lines = memoLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), ConnectionList::header());
    EXPECT_EQ(lines.at(1), ConnectionList::openLine(QStringLiteral("127.0.0.5"), clock.now()));
    EXPECT_EQ(lines.at(2), ConnectionList::openLine(QStringLiteral("127.0.1.5"), clock.now()));
    EXPECT_TRUE(core->tmStatus().isActive());
}

TEST_F(ServerTest, ReconnectionReplacesTheOldConnectionAndKeepsOneRow)
{
    TerminalServer &server = start();
    auto old = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    clock.advance(5000);
    auto renewed = connectFrom("127.0.0.5");
    ASSERT_TRUE(old->waitForDisconnect());
    ASSERT_TRUE(renewed->waitForData("02A0C1D2E123"));
    ASSERT_TRUE(waitUntil([&] { return server.connections().size() == 1; }));

    EXPECT_EQ(server.grid().rowCount(), 1);
    EXPECT_EQ(row(0).mid(1), QStringList({"127.0.0.5", "02A0C1D2E123", "TM:200", "002"}));
    const QStringList lines = memoLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("00:00:05"))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).contains(ConnectionList::kOpenMarker));
    // The memo shows the server's connection list: one entry per connection.
    const ConnectionListModel &list = server.connectionList();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_FALSE(list.entryAt(0).isOpen());
    EXPECT_TRUE(list.entryAt(1).isOpen());
    EXPECT_EQ(list.entryAt(1).address, QStringLiteral("127.0.0.5"));
    EXPECT_EQ(lines.mid(1), QStringList({list.entryAt(0).line(), list.entryAt(1).line()}));
}

TEST_F(ServerTest, DisconnectClosesTheMemoLineWithTimeAndDuration)
{
    TerminalServer &server = start();
    auto first = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    auto second = connectFrom("127.0.0.7");
    ASSERT_TRUE(waitForRows(2));
    const QString opened = memoLines().at(1);

    clock.advance(65 * 1000);
    first->disconnect();
    ASSERT_TRUE(waitUntil([&] { return server.connections().size() == 1; }));

    const QString closed = memoLines().at(1);
    EXPECT_EQ(closed, ConnectionList::closeLine(opened, clock.now()));
    EXPECT_TRUE(closed.endsWith(QStringLiteral("00:01:05")));
    EXPECT_TRUE(memoLines().at(2).contains(ConnectionList::kOpenMarker));
    // The grid is rebuilt from the connections left; the selection moves on.
    EXPECT_EQ(server.grid().rowCount(), 1);
    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.7", "MAC.DESC", "TM:200", "001"}));
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.7"));
}

TEST_F(ServerTest, SocketErrorClosesTheConnectionQuietly)
{
    TerminalServer &server = start();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    client->socket().abort(); // a reset rather than an orderly close
    ASSERT_TRUE(waitUntil([&] { return server.connections().isEmpty(); }));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(memoLines().at(1).contains(ConnectionList::kOpenMarker));
}

TEST_F(ServerTest, StopClosesEverythingAndRestoresTheStoppedState)
{
    TerminalServer &server = start();
    auto *extra = new QPushButton(QStringLiteral("Enviar"), window.get());
    extra->setObjectName(QStringLiteral("BtEnvia"));
    markBitButton(extra);
    extra->setEnabled(false);

    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    EXPECT_TRUE(extra->isEnabled()) << "bit-buttons are enabled at the first accept";

    named<QPushButton>("BtIniciar")->click();
    EXPECT_TRUE(client->waitForDisconnect());
    EXPECT_FALSE(server.ServerStarted());
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(server.connections().isEmpty());
    EXPECT_EQ(server.grid().rowCount(), 1);
    EXPECT_EQ(row(0), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.5")].ConnectCount, 0);
    EXPECT_EQ(named<QPushButton>("BtIniciar")->text(), QStringLiteral("Iniciar"));
    EXPECT_FALSE(extra->isEnabled());
    EXPECT_TRUE(named<QPushButton>("BtIniciar")->isEnabled());
    EXPECT_TRUE(named<QPushButton>("BtSair")->isEnabled());
    EXPECT_FALSE(core->tmStatus().isActive());
    EXPECT_TRUE(named<QPlainTextEdit>("mmDados")->toPlainText().isEmpty());
}

TEST_F(ServerTest, PortInUseLeavesTheServerStoppedSoTheNextClickRetries)
{
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, port));
    open();
    named<QLineEdit>("VPorta")->setText(QString::number(port));
    named<QPushButton>("BtIniciar")->click();

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).text,
              (ListenFailure{QString::number(port), QAbstractSocket::AddressInUseError, {}, {}}
                   .message()));
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Aviso"));
    EXPECT_EQ(prompts.shown.at(0).icon, Prompts::Icon::Error);
    EXPECT_FALSE(core->server().ServerStarted());
    EXPECT_EQ(named<QPushButton>("BtIniciar")->text(), QStringLiteral("Iniciar"));

    squatter.close();
    named<QPushButton>("BtIniciar")->click();
    EXPECT_TRUE(core->server().isListening());
    EXPECT_EQ(named<QPushButton>("BtIniciar")->text(), QStringLiteral("Parar"));
}

TEST_F(ServerTest, PortThatIsNotANumberIsSaidSoAndNotSaved)
{
    writeSettings("PortaTCP=" + QByteArray::number(port) + "\r\n");
    open();
    named<QLineEdit>("VPorta")->setText(QStringLiteral("99999"));
    named<QPushButton>("BtIniciar")->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).text,
              QStringLiteral("Não foi possível abrir a porta Socket.\r\"99999\" não é um número "
                             "de porta: use um número de 1 a 65535."));
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Aviso"));
    EXPECT_FALSE(core->server().ServerStarted());
    EXPECT_FALSE(core->server().isListening());

    window.reset(); // closing keeps the ports
    IniProfile profile(folders.settingsFile());
    EXPECT_EQ(profile.readString(QStringLiteral("Config"), QStringLiteral("PortaTCP")),
              QString::number(port));
}

TEST_F(ServerTest, CriarLogRecordsAcceptDisconnectAndStop)
{
    start();
    named<QCheckBox>("cbCriaLog")->setChecked(true);
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    client->disconnect();
    ASSERT_TRUE(waitUntil([&] { return core->server().connections().isEmpty(); }));
    named<QPushButton>("BtIniciar")->click();

    QFile log(folders.program + QStringLiteral("Log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    const QByteArray gap(12, ' ');
    const QByteArray indexGap(22, ' ');
    EXPECT_EQ(text, "Data/Hora" + QByteArray(19, ' ') + "Endere\xe7o IP" + QByteArray(24, ' ') +
                        "Indice\r\n" + "02/01  03:04:05" + gap + "127.0.0.5" + indexGap + "0\r\n" +
                        "02/01 - 03:04:05" + gap + "127.0.0.5" + indexGap + "Desconectado\r\n" +
                        "Conex\xe3o desativado: 02/01 - 03:04:05" + gap + "\r\n");
}

TEST_F(ServerTest, UnwritableLogDoesNotStopAcceptOrStop)
{
    ASSERT_TRUE(QDir(folders.program).mkdir(QStringLiteral("Log.txt"))); // a folder in its place
    TerminalServer &server = start();
    named<QCheckBox>("cbCriaLog")->setChecked(true);
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(client->waitForData("02A0C1D2E123"));
    ASSERT_TRUE(waitForRows(1));
    EXPECT_EQ(memoLines().size(), 2);
    EXPECT_TRUE(
        window->statusPanels().text(2).startsWith(QStringLiteral("Falha ao gravar Log.txt")));

    named<QPushButton>("BtIniciar")->click();
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(client->waitForDisconnect());
    EXPECT_TRUE(
        window->statusPanels().text(2).startsWith(QStringLiteral("Falha ao gravar Log.txt")));
}

TEST_F(ServerTest, EnterInVPortaStartsOnlyWithFourCharacters)
{
    const quint16 fourDigits = FreeTcpPort(2000, 9999);
    ASSERT_NE(fourDigits, 0);
    open();
    auto *edit = named<QLineEdit>("VPorta");
    edit->setText(QString::number(fourDigits).left(3));
    emit edit->returnPressed();
    EXPECT_FALSE(core->server().ServerStarted());
    edit->setText(QString::number(fourDigits));
    emit edit->returnPressed();
    EXPECT_TRUE(core->server().isListening());
    EXPECT_EQ(core->server().listeningPort(), fourDigits);
    // While listening Enter does nothing (it would otherwise stop the server).
    emit edit->returnPressed();
    EXPECT_TRUE(core->server().isListening());
    EXPECT_EQ(edit->maxLength(), 5);
}

TEST_F(ServerTest, ConectaAutoListensAsSoonAsTheWindowIsShown)
{
    writeSettings("ConectaAuto=1\r\nPortaTCP=" + QByteArray::number(port) + "\r\n");
    TfmVarnelo &w = open();
    EXPECT_FALSE(core->server().isListening());
    w.show();
    ASSERT_TRUE(waitUntil([&] { return core->server().isListening(); }));
    EXPECT_EQ(core->server().listeningPort(), port);

    // After a stop, the next activation starts it again; one while it runs does nothing.
    named<QPushButton>("BtIniciar")->click();
    ASSERT_FALSE(core->server().isListening());
    w.FormActivate();
    EXPECT_TRUE(core->server().isListening());
    w.FormActivate();
    EXPECT_TRUE(core->server().isListening());
}

TEST_F(ServerTest, SendToTerminalReportsAnAddressWithoutConnection)
{
    TerminalServer &server = start();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    client->clearReceived();

    EXPECT_TRUE(server.SendToTerminal(QStringLiteral("127.0.0.5"), QByteArray("A\0B", 3)));
    ASSERT_TRUE(client->waitForData(QByteArray("A\0B", 3)));
    EXPECT_TRUE(server.SendToTerminal(QStringLiteral("127.0.0.9"), "nada", false));
    EXPECT_TRUE(window->statusPanels().text(2).isEmpty());

    EXPECT_FALSE(server.SendToTerminal(QStringLiteral("127.0.0.9"), "Ol\xe1"));
    EXPECT_EQ(window->statusPanels().text(2), QStringLiteral("SendText ERRO: 127.0.0.9"));
    EXPECT_EQ(window->statusPanels().hint(), QStringLiteral("Dados: Olá"));
}

TEST_F(ServerTest, SelectingARowMovesTheMarkerAndAnEmptyRowChangesNothing)
{
    TerminalServer &server = start();
    auto first = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    auto second = connectFrom("127.0.0.7");
    ASSERT_TRUE(waitForRows(2));

    server.sgStatusSelectCell(1);
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.7"));
    EXPECT_EQ(server.grid().column(Col::Marker), QStringList({"", "  ."}));

    server.grid().setRowCount(3);
    server.sgStatusSelectCell(2);
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.7"));
    EXPECT_EQ(server.grid().column(Col::Marker), QStringList({"", "  .", ""}));

    // "Reset Conexão Term" drops the selected terminal only.
    named<QAction>("Disconect1")->trigger();
    EXPECT_TRUE(second->waitForDisconnect());
    EXPECT_EQ(server.connections().size(), 1);
    EXPECT_EQ(server.FindConnection(QStringLiteral("127.0.0.5")), 0);
}

TEST_F(ServerTest, ResetGridRebuildsRowsWithCountsFromZero)
{
    TerminalServer &server = start();
    auto first = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    auto second = connectFrom("127.0.0.7");
    ASSERT_TRUE(waitForRows(2));
    server.terminalSlots()[QStringLiteral("127.0.0.7")].FailCount = 4;
    server.terminalSlots()[QStringLiteral("127.0.0.7")].PingTimeout = 1000;

    named<QAction>("ResetTimeout1")->trigger();
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.7")].FailCount, 0);
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.7")].PingTimeout, 200);

    named<QAction>("ResetGrid1")->trigger();
    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.5", "02A0C1D2E123", "TM:200", "000"}));
    EXPECT_EQ(row(1), QStringList({"", "127.0.0.7", "MAC.DESC", "TM:200", "000"}));
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.5"));
}

} // namespace

namespace {

TEST_F(ServerTest, ConectaAutoOnABusyPortReportsOnceAndTriesAgainAtTheNextActivation)
{
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, port));
    writeSettings("ConectaAuto=1\r\nPortaTCP=" + QByteArray::number(port) + "\r\n");
    TfmVarnelo &w = open();
    w.show();
    ASSERT_TRUE(waitUntil([&] { return !prompts.shown.isEmpty(); }));
    waitUntil([] { return false; }, 100); // any further activation would show another
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(
        prompts.shown.at(0).text.contains(QStringLiteral("A porta %1 já está em uso").arg(port)));
    EXPECT_FALSE(core->server().ServerStarted());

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
    EXPECT_EQ(items, QStringList({"127.0.0.5", "127.0.0.7"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("127.0.0.7"));

    // Asked again, the window is only brought to the front.
    named<QAction>("ConfigTerm1")->trigger();
    EXPECT_EQ(window->toolWindows().existing(ToolWindows::Tool::ConfigTerm), tool);
    EXPECT_EQ(list->count(), 2);
}

} // namespace
