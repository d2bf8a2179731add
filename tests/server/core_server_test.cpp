// The terminal server as the core runs it, over plain views and loopback
// terminals: greetings, the grid and the connection list, reconnections and
// disconnections, the start and stop, Log.txt, and the grid's pop-up actions.

#include "harness/core_fixture.h"
#include "platform/ini_profile.h"
#include "server/connection_list.h"
#include "server/listen_failure.h"

#include <QDir>
#include <QTcpServer>
#include <QTimer>

namespace {

using Col = StatusGridModel::Column;

// Each test gets the loopback ARP table and a free port, but the server is not started here. That
// way start-failure tests can call open() and startOn() themselves.
class CoreServerTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        host.arp = kLoopbackArpTable;
        port = FreeTcpPort();
        // FreeTcpPort returns 0 when it finds no port.
        ASSERT_NE(port, 0);
    }

    TerminalServer &start()
    {
        open();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void and this one returns a reference.
        EXPECT_TRUE(startOn(port));
        return server();
    }

    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        return CoreTest::connectFrom(source, port);
    }

    // 127.0.0.5, listed first, then 127.0.0.7; nothing when either is not listed.
    std::pair<std::unique_ptr<LoopbackClient>, std::unique_ptr<LoopbackClient>>
    connectFiveThenSeven()
    {
        auto first = connectFrom("127.0.0.5");
        // Each connection waits for its grid row before the next one starts, so the row order is
        // fixed, and any failure yields an empty pair that callers must check.
        if (!waitForRows(1))
            return {};
        auto second = connectFrom("127.0.0.7");
        if (!waitForRows(2))
            return {};
        return {std::move(first), std::move(second)};
    }

    quint16 port = 0;
};

TEST_F(CoreServerTest, Vt100GreetingShowsTheTerminalItsAddressAndMac)
{
    start();
    auto client = connectFrom("127.0.0.5");
    // The greeting is ESC[H ESC[J (cursor home and clear screen), then the address, CRLF, and the
    // MAC without separators in uppercase.
    const QByteArray expected = "\x1b[H\x1b[J127.0.0.5\r\n02A0C1D2E123";
    ASSERT_TRUE(client->waitForData(expected));
    EXPECT_EQ(client->received(), expected);
}

TEST_F(CoreServerTest, Vt100GreetingWithoutAKnownMacEndsAfterTheAddress)
{
    host.arp = QList<ArpEntry>();
    start();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(client->waitForData("127.0.0.5\r\n"));
    EXPECT_EQ(client->received(), QByteArray("\x1b[H\x1b[J127.0.0.5\r\n"));
    // Grid columns: the selection marker "  .", the address, the MAC or MAC.DESC when unknown, TM:
    // with the ping timeout, and the connection count as three digits.
    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.5", "MAC.DESC", "TM:200", "001"}));
}

TEST_F(CoreServerTest, ProtocolGreetingClearsThenWritesTheAddress)
{
    view.protocol = true;
    start();
    auto client = connectFrom("127.0.0.5");
    // In protocol mode the greeting is a clear frame (STX L ETX) followed by a frame carrying D
    // and the address.
    const QByteArray expected = "\x02L\x03\x02"
                                "D127.0.0.5\x03";
    ASSERT_TRUE(client->waitForData(expected));
    EXPECT_EQ(client->received(), expected);
}

TEST_F(CoreServerTest, AcceptListsTheTerminalAndSelectsTheFirst)
{
    TerminalServer &server = start();
    EXPECT_EQ(view.startCaption, QStringLiteral("Parar"));
    EXPECT_FALSE(view.bitButtonsEnabled);
    auto first = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    // The caption turns to "Parar" at start, but the bit-buttons wait for the first accepted
    // terminal.
    EXPECT_TRUE(view.bitButtonsEnabled) << "bit-buttons are enabled at the first accept";
    auto second = connectFrom("127.0.1.5");
    ASSERT_TRUE(waitForRows(2));

    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.5", "02A0C1D2E123", "TM:200", "001"}));
    EXPECT_EQ(row(1), QStringList({"", "127.0.1.5", "06C8F0000000", "TM:200", "002"}))
        << "127.0.0.5 and 127.0.1.5 share slot 5's connection count";
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.5"));
    // Lookup by either address reaches the shared slot, which has now counted both connections.
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.5")].ConnectCount, 2);

    // The header plus one open line per accept; the fake clock has not moved, so both carry the
    // same time.
    ASSERT_EQ(view.memo.size(), 3);
    EXPECT_EQ(view.memo.at(0), ConnectionList::header());
    EXPECT_EQ(view.memo.at(1), ConnectionList::openLine(QStringLiteral("127.0.0.5"), clock.now()));
    EXPECT_EQ(view.memo.at(2), ConnectionList::openLine(QStringLiteral("127.0.1.5"), clock.now()));
    EXPECT_TRUE(core->tmStatus().isActive());
}

TEST_F(CoreServerTest, ReconnectionReplacesTheOldConnectionAndKeepsOneRow)
{
    TerminalServer &server = start();
    auto old = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    clock.advance(5000);
    // Five seconds later the same address connects again, and the old socket is dropped in favour
    // of the new one.
    auto renewed = connectFrom("127.0.0.5");
    ASSERT_TRUE(old->waitForDisconnect());
    ASSERT_TRUE(renewed->waitForData("02A0C1D2E123"));
    ASSERT_TRUE(waitUntil([&] { return server.connections().size() == 1; }));

    EXPECT_EQ(server.grid().rowCount(), 1);
    // There is still one grid row, with the count raised to 002.
    EXPECT_EQ(row(0).mid(1), QStringList({"127.0.0.5", "02A0C1D2E123", "TM:200", "002"}));
    ASSERT_EQ(view.memo.size(), 3);
    // The old line is closed with the 5 s gap as 00:00:05, and a new open line follows it.
    EXPECT_TRUE(view.memo.at(1).endsWith(QStringLiteral("00:00:05")))
        << view.memo.at(1).toStdString();
    EXPECT_TRUE(view.memo.at(2).contains(ConnectionList::kOpenMarker));
    // The memo shows the server's connection list: one entry per connection.
    const ConnectionListModel &list = server.connectionList();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_FALSE(list.entryAt(0).isOpen());
    EXPECT_TRUE(list.entryAt(1).isOpen());
    EXPECT_EQ(list.entryAt(1).address, QStringLiteral("127.0.0.5"));
    // The memo after its header matches the list's lines row for row.
    EXPECT_EQ(view.memo.mid(1), QStringList({list.entryAt(0).line(), list.entryAt(1).line()}));
}

TEST_F(CoreServerTest, DisconnectClosesTheMemoLineWithTimeAndDuration)
{
    TerminalServer &server = start();
    auto [first, second] = connectFiveThenSeven();
    ASSERT_TRUE(first && second);
    const QString opened = view.memo.at(1);

    // 65 s is shown as the duration 00:01:05.
    clock.advance(65 * 1000);
    first->disconnect();
    ASSERT_TRUE(waitUntil([&] { return server.connections().size() == 1; }));

    const QString closed = view.memo.at(1);
    EXPECT_EQ(closed, ConnectionList::closeLine(opened, clock.now()));
    EXPECT_TRUE(closed.endsWith(QStringLiteral("00:01:05")));
    EXPECT_TRUE(view.memo.at(2).contains(ConnectionList::kOpenMarker));
    // The grid is rebuilt from the connections left; the selection moves on.
    EXPECT_EQ(server.grid().rowCount(), 1);
    // The grid is rebuilt from the remaining connection, and the second address now sits in row 0
    // with its own count of 001.
    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.7", "MAC.DESC", "TM:200", "001"}));
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.7"));
}

TEST_F(CoreServerTest, SocketErrorClosesTheConnectionQuietly)
{
    TerminalServer &server = start();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    // An abort sends a reset, yet no prompt appears and the memo line is still closed.
    client->socket().abort(); // a reset rather than an orderly close
    ASSERT_TRUE(waitUntil([&] { return server.connections().isEmpty(); }));
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_FALSE(view.memo.at(1).contains(ConnectionList::kOpenMarker));
}

TEST_F(CoreServerTest, StopClosesEverythingAndRestoresTheStoppedState)
{
    TerminalServer &server = start();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(view.bitButtonsEnabled);

    server.BtIniciarClick();
    EXPECT_TRUE(client->waitForDisconnect());
    EXPECT_FALSE(server.ServerStarted());
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(server.connections().isEmpty());
    EXPECT_EQ(server.grid().rowCount(), 1);
    // After stop the grid keeps one blank row, the slot counts return to 0, the caption returns,
    // the status timer stops and the memo empties.
    EXPECT_EQ(row(0), QStringList({"", "", "", "", ""}));
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.5")].ConnectCount, 0);
    EXPECT_EQ(view.startCaption, QStringLiteral("Iniciar"));
    EXPECT_FALSE(view.bitButtonsEnabled);
    EXPECT_FALSE(core->tmStatus().isActive());
    EXPECT_TRUE(view.memo.isEmpty());
}

TEST_F(CoreServerTest, PortInUseLeavesTheServerStoppedSoTheNextClickRetries)
{
    QTcpServer squatter;
    // Another listener holds the port, so startOn must fail with AddressInUseError.
    ASSERT_TRUE(squatter.listen(QHostAddress::AnyIPv4, port));
    open();
    EXPECT_FALSE(startOn(port));

    ASSERT_EQ(prompts.shown.size(), 1);
    // The prompt text is whatever ListenFailure builds for this port and error.
    EXPECT_EQ(prompts.shown.at(0).text,
              (ListenFailure{QString::number(port), QAbstractSocket::AddressInUseError, {}, {}}
                   .message()));
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Aviso"));
    EXPECT_EQ(prompts.shown.at(0).icon, Prompts::Icon::Error);
    EXPECT_FALSE(server().ServerStarted());
    EXPECT_EQ(view.startCaption, QStringLiteral("Iniciar"));

    squatter.close();
    // Because the failed start left the server stopped, this click starts again instead of
    // stopping.
    server().BtIniciarClick();
    EXPECT_TRUE(server().isListening());
    EXPECT_EQ(view.startCaption, QStringLiteral("Parar"));
}

TEST_F(CoreServerTest, PortThatIsNotANumberIsSaidSo)
{
    open();
    // 99999 lies outside 1..65535; the message's \r separates its two sentences.
    view.port = QStringLiteral("99999");
    server().BtIniciarClick();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).text,
              QStringLiteral("Não foi possível abrir a porta Socket.\r\"99999\" não é um número "
                             "de porta: use um número de 1 a 65535."));
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Aviso"));
    EXPECT_FALSE(server().ServerStarted());
    EXPECT_FALSE(server().isListening());
}

TEST_F(CoreServerTest, CriarLogRecordsAcceptDisconnectAndStop)
{
    start();
    // createLog is set after start(), and the expected file has no entry for the start.
    view.createLog = true;
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    client->disconnect();
    ASSERT_TRUE(waitUntil([&] { return server().connections().isEmpty(); }));
    server().BtIniciarClick();

    const QByteArray gap(12, ' ');
    const QByteArray indexGap(22, ' ');
    // The bytes are single-byte text (0xE7, 0xE3) with CRLF endings. The accept line puts two
    // spaces between date and time, while the disconnect and stop lines use " - ". Fixed gaps of
    // 12 and 22 spaces follow the time and the address.
    EXPECT_EQ(programFile(QStringLiteral("Log.txt")),
              "Data/Hora" + QByteArray(19, ' ') + "Endere\xe7o IP" + QByteArray(24, ' ') +
                  "Indice\r\n" + "02/01  03:04:05" + gap + "127.0.0.5" + indexGap + "0\r\n" +
                  "02/01 - 03:04:05" + gap + "127.0.0.5" + indexGap + "Desconectado\r\n" +
                  "Conex\xe3o desativado: 02/01 - 03:04:05" + gap + "\r\n");
}

TEST_F(CoreServerTest, UnwritableLogDoesNotStopAcceptOrStop)
{
    // A folder named Log.txt makes every write to the log fail.
    ASSERT_TRUE(QDir(folders.program).mkdir(QStringLiteral("Log.txt"))); // a folder in its place
    TerminalServer &server = start();
    view.createLog = true;
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(client->waitForData("02A0C1D2E123"));
    ASSERT_TRUE(waitForRows(1));
    // The accept still completes: the greeting is sent, the row is listed and the memo gets its
    // open line, with only status panel 2 reporting the failure.
    EXPECT_EQ(view.memo.size(), 2);
    EXPECT_TRUE(view.statusPanels.value(2).startsWith(QStringLiteral("Falha ao gravar Log.txt")));

    server.BtIniciarClick();
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(client->waitForDisconnect());
    EXPECT_TRUE(view.statusPanels.value(2).startsWith(QStringLiteral("Falha ao gravar Log.txt")));
}

TEST_F(CoreServerTest, EnterInThePortBoxStartsOnlyWithFourCharacters)
{
    // The range 2000..9999 guarantees a port written with exactly four characters.
    const quint16 fourDigits = FreeTcpPort(2000, 9999);
    ASSERT_NE(fourDigits, 0);
    open();
    // Three characters followed by Enter do not start the server.
    view.port = QString::number(fourDigits).left(3);
    server().VPortaKeyPress(QLatin1Char('\r'));
    EXPECT_FALSE(server().ServerStarted());
    view.port = QString::number(fourDigits);
    server().VPortaKeyPress(QLatin1Char('x'));
    EXPECT_FALSE(server().ServerStarted()) << "only Enter starts";
    server().VPortaKeyPress(QLatin1Char('\r'));
    EXPECT_TRUE(server().isListening());
    EXPECT_EQ(server().listeningPort(), fourDigits);
    // While listening Enter does nothing (it would otherwise stop the server).
    server().VPortaKeyPress(QLatin1Char('\r'));
    EXPECT_TRUE(server().isListening());
}

TEST_F(CoreServerTest, SendToTerminalReportsAnAddressWithoutConnection)
{
    TerminalServer &server = start();
    auto client = connectFrom("127.0.0.5");
    ASSERT_TRUE(waitForRows(1));
    client->clearReceived();

    // Bytes go out verbatim, including the NUL.
    EXPECT_TRUE(server.SendToTerminal(QStringLiteral("127.0.0.5"), QByteArray("A\0B", 3)));
    ASSERT_TRUE(client->waitForData(QByteArray("A\0B", 3)));
    // With the third argument false, an unknown address returns true and leaves the status panel
    // empty.
    EXPECT_TRUE(server.SendToTerminal(QStringLiteral("127.0.0.9"), "nada", false));
    EXPECT_TRUE(view.statusPanels.value(2).isEmpty());

    // By default an unknown address returns false and reports the address on panel 2, and the hint
    // shows the data decoded so that 0xE1 reads á.
    EXPECT_FALSE(server.SendToTerminal(QStringLiteral("127.0.0.9"), "Ol\xe1"));
    EXPECT_EQ(view.statusPanels.value(2), QStringLiteral("SendText ERRO: 127.0.0.9"));
    EXPECT_EQ(view.statusHint, QStringLiteral("Dados: Olá"));
}

TEST_F(CoreServerTest, SelectingARowMovesTheMarkerAndAnEmptyRowChangesNothing)
{
    TerminalServer &server = start();
    auto [first, second] = connectFiveThenSeven();
    ASSERT_TRUE(first && second);

    server.sgStatusSelectCell(1);
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.7"));
    EXPECT_EQ(server.grid().column(Col::Marker), QStringList({"", "  ."}));

    server.grid().setRowCount(3);
    // Row 2 exists but is empty, so selecting it keeps both the selection and the marker where
    // they were.
    server.sgStatusSelectCell(2);
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.7"));
    EXPECT_EQ(server.grid().column(Col::Marker), QStringList({"", "  .", ""}));

    // "Reset Conexão Term" drops the selected terminal only.
    server.Disconect1Click();
    EXPECT_TRUE(second->waitForDisconnect());
    EXPECT_EQ(server.connections().size(), 1);
    // Only the selected terminal was dropped, so the first address is still connection 0.
    EXPECT_EQ(server.FindConnection(QStringLiteral("127.0.0.5")), 0);
}

TEST_F(CoreServerTest, ResetGridRebuildsRowsWithCountsFromZero)
{
    TerminalServer &server = start();
    auto [first, second] = connectFiveThenSeven();
    ASSERT_TRUE(first && second);
    server.terminalSlots()[QStringLiteral("127.0.0.7")].FailCount = 4;
    server.terminalSlots()[QStringLiteral("127.0.0.7")].PingTimeout = 1000;

    // This resets FailCount to 0 and PingTimeout back to 200 for every listed terminal shown here.
    server.ResetTimeout1Click();
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.7")].FailCount, 0);
    EXPECT_EQ(server.terminalSlots()[QStringLiteral("127.0.0.7")].PingTimeout, 200);

    // The rows are rebuilt with counts restarting at 000, and the first row is selected.
    server.ResetGrid1Click();
    EXPECT_EQ(row(0), QStringList({"  .", "127.0.0.5", "02A0C1D2E123", "TM:200", "000"}));
    EXPECT_EQ(row(1), QStringList({"", "127.0.0.7", "MAC.DESC", "TM:200", "000"}));
    EXPECT_EQ(server.SelectedTerminal(), QStringLiteral("127.0.0.5"));
}

} // namespace
