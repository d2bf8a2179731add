/*
 * Drives the biometric monitor window end to end: the main window's cbBiometrico box opens it,
 * loopback terminals send text chunks through the listening server, and each check reads back grid
 * cells, status panels, memos, saved files or the bytes a terminal received. Output frames come
 * from outputs(), which wraps one state byte between a fixed prefix and suffix; S1 and S2 are the
 * low two bits of that byte, which starts at 0xFF for each row. The fixture's clock and its
 * recorded desktop calls let file names and opened paths be compared exactly.
 */
#include "app/biometric_components.h"
#include "biometric_graphic_fixture.h"
#include "harness/fake_icmp_echo.h"
#include "peripherals/biometric_monitor.h"
#include "server/status_poller.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

using Col = BiometricMonitor::Column;

// The same bytes as outputs(0xFF); a terminal's row gets this frame once, which is how the tests
// know its first chunk was handled.
const QByteArray kAllOff = QByteArray("\x1b[?24c\x1b[5i\xff\x1b[4i");

// Builds the frame the monitor sends for one output state; outputs(0xFD) is the prefix, the single
// byte 0xFD, then the suffix.
QByteArray outputs(quint8 state)
{
    // The state goes through QByteArray(1, ...) so that even a zero state becomes exactly one byte
    // rather than ending a C string.
    return "\x1b[?24c\x1b[5i" + QByteArray(1, char(state)) + "\x1b[4i";
}

// A minutiae record announcing count minutiae and holding them all.
QByteArray fmr(int count)
{
    // A 27-byte head, the letters then zeros, and the count at offset 27; fmr(2) is 28 + 2 × 6 =
    // 40 bytes, the size the TP panel must report.
    QByteArray r = "FMR" + QByteArray(24, '\0') + char(count);
    // Each minutia is the same six bytes, given an explicit length because its third byte is zero.
    for (int k = 0; k < count; ++k)
        r += QByteArray("\x40\x20\x00\x30\xff\x50", 6);
    return r;
}

// Shortcuts into the monitor under the fixture's window; cells are read from the model, so they
// hold text whether or not the view is painted.
class BiometricMonitorTest : public BiometricGraphicWindowTest
{
protected:
    BiometricMonitor &monitor() { return window->biometric()->monitor(); }
    QString cell(int row, int column) { return monitor().cell(row, column); }
    void tickMonitoring() { named<QCheckBox>("cbBiometrico")->click(); }
    QModelIndex index(int row, int column) { return monitor().grid().index(row, column); }
    void clickCell(int row, int column)
    {
        auto *grid = findNamed<QTableView>(&biometrico, QStringLiteral("sgStatus"));
        // Emits the view's clicked signal directly, so the cell handler runs without mouse events
        // or a laid-out view.
        emit grid->clicked(index(row, column));
    }
    template <typename T> T *inMonitor(const char *name)
    {
        return findNamed<T>(&biometrico, QString::fromLatin1(name));
    }
    QString panel(int i)
    {
        // Labels are named StatusPanel0, StatusPanel1 and so on; the tests read 0 for the socket,
        // 1 for the connection count and 2 for the last template.
        return inMonitor<QLabel>(QStringLiteral("StatusPanel%1").arg(i).toLatin1().constData())
            ->text();
    }
};

TEST_F(BiometricMonitorTest, MonitoringHidesTheMainWindowAndClosingReturnsToIt)
{
    // Shown first so that ticking can be seen to hide it.
    window->show();
    tickMonitoring();
    EXPECT_TRUE(biometrico.isVisible());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(monitor().grid().rowCount(), 1);
    // The headings are the grid's header, not a row of it.
    QStringList headings;
    for (int column = 0; column < Col::ColumnCount; ++column)
        headings.append(monitor().grid().headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(headings, QStringList({"IP", "BIO", "CP-01", "CP-02", "E1", "E2", "E3", "E4", "S1",
                                     "S2", "Template"}));
    EXPECT_EQ(cell(0, Col::Template), QString());
    auto *grid = inMonitor<QTableView>("sgStatus");
    EXPECT_TRUE(grid->horizontalHeader()->isVisibleTo(&biometrico));
    // The header must be exactly as tall as one grid row.
    EXPECT_EQ(grid->horizontalHeader()->height(), grid->verticalHeader()->defaultSectionSize());

    // cbAcionamento starts timer1, so closing must also stop it and untick both boxes.
    inMonitor<QCheckBox>("cbAcionamento")->click();
    EXPECT_TRUE(biometrico.timer1().isActive());
    biometrico.close();
    EXPECT_FALSE(named<QCheckBox>("cbBiometrico")->isChecked());
    EXPECT_FALSE(inMonitor<QCheckBox>("cbAcionamento")->isChecked());
    EXPECT_FALSE(biometrico.timer1().isActive());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(BiometricMonitorTest, TickingStartsTheServerWhenItIsNotListening)
{
    // The fixture started listening in SetUp, so this second click stops it.
    named<QPushButton>("BtIniciar")->click(); // stop it
    ASSERT_FALSE(core->server().isListening());
    tickMonitoring();
    EXPECT_TRUE(core->server().isListening());
}

TEST_F(BiometricMonitorTest, FirstChunkAddsTheRowAndSwitchesBothOutputsOff)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    // The four digits after EDS: fill E1 to E4, columns 4 to 7: each 0 shows as " ," and each 1 as
    // " .".
    terminal->send("EDS:0101");
    ASSERT_TRUE(terminal->waitForData(kAllOff));
    EXPECT_TRUE(terminal->received().startsWith(kAllOff));
    EXPECT_EQ(cell(0, Col::Ip), QStringLiteral("127.0.0.5"));
    // Both outputs start at state 0xFF, which shows as " ,".
    EXPECT_EQ(cell(0, Col::S1), QStringLiteral(" ,"));
    EXPECT_EQ(cell(0, Col::S2), QStringLiteral(" ,"));
    const QStringList inputs{cell(0, 4), cell(0, 5), cell(0, 6), cell(0, 7)};
    EXPECT_EQ(inputs, (QStringList{" ,", " .", " ,", " ."}));
    // The socket panel shows the fixture's port; the connection count is padded to two digits.
    EXPECT_EQ(panel(0), QStringLiteral("Socket Ativo:[%1]").arg(port));
    EXPECT_EQ(panel(1), QStringLiteral("Nº Conexões:[01]"));

    // The same terminal again: no second row, no second frame.
    terminal->clearReceived();
    terminal->send("BIO:SD");
    // Waiting for the Bio cell proves this chunk was handled before checking that no second frame
    // came.
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Bio) == QStringLiteral(" ."); }));
    EXPECT_EQ(monitor().grid().rowCount(), 1);
    EXPECT_FALSE(terminal->received().contains(kAllOff));
}

TEST_F(BiometricMonitorTest, TerminalConnectingWhileMonitoringGetsItsRowAtOnce)
{
    tickMonitoring();
    auto terminal = std::make_unique<LoopbackClient>(QStringLiteral("127.0.1.5"));
    ASSERT_TRUE(terminal->connectTo(port));
    ASSERT_TRUE(terminal->waitForData(kAllOff));
    EXPECT_EQ(cell(0, Col::Ip), QStringLiteral("127.0.1.5"));
    EXPECT_EQ(cell(0, Col::S1), QStringLiteral(" ,"));
}

TEST_F(BiometricMonitorTest, ClickingOutputsSendsTheWholeStateByte)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    terminal->send("BIO:SD");
    ASSERT_TRUE(terminal->waitForData(kAllOff));
    terminal->clearReceived();

    // Each click flips one bit of the row's state, starting at 0xFF: S1 clears bit 0, giving 0xFE;
    // S2 clears bit 1, giving 0xFC; S1 again sets bit 0, giving 0xFD. A cleared bit shows " ." and
    // a set one " ,".
    const struct
    {
        int column;
        quint8 state;
        const char *shown;
    } clicks[] = {{Col::S1, 0xFE, " ."}, {Col::S2, 0xFC, " ."}, {Col::S1, 0xFD, " ,"}};
    for (const auto &click : clicks) {
        clickCell(0, click.column);
        ASSERT_TRUE(terminal->waitForData(outputs(click.state))) << int(click.state);
        EXPECT_EQ(cell(0, click.column), QString::fromLatin1(click.shown));
        EXPECT_EQ(monitor().outputState(0), click.state);
        terminal->clearReceived();
    }
    // Other columns and the empty row below send nothing.
    clickCell(0, Col::Cp1);
    // Arguments are column then row; -1 is a row before the grid.
    monitor().sgStatusSelectCell(Col::S1, 1);
    monitor().sgStatusSelectCell(Col::S1, -1);
    // The S2 click turns 0xFD back into 0xFF; whatever arrives before that frame came from the
    // three calls above and must be empty.
    EXPECT_EQ(sentBefore(
                  *terminal, [&] { clickCell(0, Col::S2); }, outputs(0xFF)),
              QByteArray());
}

TEST_F(BiometricMonitorTest, FailedOutputMarksTheTerminalOffLine)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    terminal->send("BIO:SD");
    ASSERT_TRUE(terminal->waitForData(kAllOff));
    terminal->disconnect();
    ASSERT_TRUE(waitUntil([&] { return core->server().connections().isEmpty(); }));
    clickCell(0, Col::S1);
    // The failed send marks Bio offline and leaves the S1 cell and the stored state at 0xFF, so
    // nothing was committed.
    EXPECT_EQ(cell(0, Col::Bio), QStringLiteral("  !"));
    EXPECT_EQ(cell(0, Col::S1), QStringLiteral(" ,"));
    EXPECT_EQ(monitor().outputState(0), 0xFF);
}

TEST_F(BiometricMonitorTest, AnyNumberOfTerminalsHasItsOwnOutputs)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    // Forty terminals already listed, more than the 32 of a fixed table.
    for (int i = 0; i < 40; ++i)
        monitor().registerTerminal(QStringLiteral("10.1.1.%1").arg(i + 1));
    // TEC:1 is only a first chunk, which appends this terminal's row after the forty registered
    // ones, at row 40.
    terminal->send("TEC:1");
    ASSERT_TRUE(terminal->waitForData(kAllOff));
    const int row = monitor().rowOf(QStringLiteral("127.0.0.5"));
    ASSERT_EQ(row, 40);
    terminal->clearReceived();
    clickCell(row, Col::S2);
    // S2 on row 40 clears bit 1 of 0xFF, giving 0xFD, while row 39 keeps its own 0xFF.
    ASSERT_TRUE(terminal->waitForData(outputs(0xFD)));
    EXPECT_EQ(monitor().outputState(39), 0xFF);
    EXPECT_EQ(monitor().outputState(row), 0xFD);
}

TEST_F(BiometricMonitorTest, KeysCardsAndTextReachTheGridAndTheReadHandler)
{
    auto terminal = connectFrom("127.0.0.5");
    // cbRecebe is ticked so that mmDados is also expected to get the lines.
    named<QCheckBox>("cbRecebe")->click();
    tickMonitoring();
    auto *memo = named<QPlainTextEdit>("mmDados");
    memo->clear();

    // A bare carriage return shows as Cr in the grid and as chr(13) in the memo.
    terminal->send("TEC:\r");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Template) == QStringLiteral("Cr"); }));
    ASSERT_TRUE(waitUntil([&] { return memo->toPlainText().contains("127.0.0.5: chr(13)"); }));

    // Card fields end with byte 0x03; a CP1 read clears the CP2 cell.
    terminal->send("CP2:55\x03");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Cp2) == QStringLiteral("55"); }));
    terminal->send("CP1:12345\x03");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Cp1) == QStringLiteral("12345"); }));
    EXPECT_EQ(cell(0, Col::Cp2), QString());
    ASSERT_TRUE(waitUntil([&] { return memo->toPlainText().contains("127.0.0.5: 12345"); }));

    // Text with no known prefix lands in the Template column.
    terminal->send("hello");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Template) == QStringLiteral("hello"); }));
}

TEST_F(BiometricMonitorTest, TemplateIsListedAndSaved)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    inMonitor<QCheckBox>("cbSaveTemplete")->click();
    const QByteArray record = fmr(2);
    terminal->send("BIO:TP" + record);
    // " : " in the Bio cell marks a received template.
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Bio) == QStringLiteral(" : "); }));

    const QString name = cell(0, Col::Template);
    // The name is the IP with dots turned into underscores, then the clock time in ddMM_hhmmsszzz
    // form, then .dat.
    EXPECT_EQ(name, QStringLiteral("127_0_0_5_%1.dat")
                        .arg(clock.now().toString(QStringLiteral("ddMM_hhmmsszzz"))));
    QFile saved(folders.program + QStringLiteral("Template/") + name);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds the bytes after BIO:TP, followed by CRLF.
    EXPECT_EQ(saved.readAll(), record + "\r\n");

    const QStringList lines = inMonitor<QPlainTextEdit>("mmTemplate")
                                  ->toPlainText()
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two minutiae give three non-empty lines in mmTemplate.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).startsWith(
        QStringLiteral("   01               1     032    048    358         080")))
        << lines.at(1).toStdString();
    // The panel counts only the record, 40 bytes for fmr(2), and not the BIO:TP prefix.
    EXPECT_EQ(panel(2), QStringLiteral("TP:%1 - %2 bytes")
                            .arg(clock.now().toString(QStringLiteral("hh:mm:ss:zzz")))
                            .arg(record.size()));

    // Double-clicking the name opens the file; Esc in the memo clears it.
    auto *grid = inMonitor<QTableView>("sgStatus");
    emit grid->doubleClicked(index(0, Col::Template));
    ASSERT_FALSE(desktop.calls.isEmpty());
    EXPECT_EQ(desktop.calls.last(),
              (DesktopCall{DesktopCall::Kind::OpenFile,
                           folders.program + QStringLiteral("Template/") + name}));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(inMonitor<QPlainTextEdit>("mmTemplate"), &esc);
    EXPECT_EQ(inMonitor<QPlainTextEdit>("mmTemplate")->toPlainText(), QString());
}

TEST_F(BiometricMonitorTest, TemplateAsHexDumpWhenMinutiaeAreNotWanted)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    // CheckBox1 switches mmTemplate to a hex dump: each byte is two hex digits after two spaces,
    // so ABC gives "  41  42  43".
    inMonitor<QCheckBox>("CheckBox1")->click();
    terminal->send("BIO:TPABC");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Bio) == QStringLiteral(" : "); }));
    EXPECT_EQ(inMonitor<QPlainTextEdit>("mmTemplate")->toPlainText(),
              QStringLiteral("  41  42  43"));
    // cbSaveTemplete is left off here, so no Template folder may appear.
    EXPECT_FALSE(QDir(folders.program + QStringLiteral("Template")).exists());
}

TEST_F(BiometricMonitorTest, TemplateThatCannotBeSavedIsReported)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    inMonitor<QCheckBox>("cbSaveTemplete")->click();
    // A file where the folder should be.
    QFile blocker(folders.program + QStringLiteral("Template"));
    // A plain file named Template stops the folder from being made, so saving fails and mmTemplate
    // must start with ERRO:.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    terminal->send("BIO:TPFMR");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Bio) == QStringLiteral(" : "); }));
    EXPECT_TRUE(
        inMonitor<QPlainTextEdit>("mmTemplate")->toPlainText().startsWith(QStringLiteral("ERRO:")));
}

TEST_F(BiometricMonitorTest, AcionamentoTogglesS1AndS2OnAlternateTicks)
{
    auto a = connectFrom("127.0.0.5");
    auto b = connectFrom("127.0.1.5");
    tickMonitoring();
    a->send("BIO:SD");
    ASSERT_TRUE(a->waitForData(kAllOff));
    b->send("BIO:SD");
    ASSERT_TRUE(b->waitForData(kAllOff));
    a->clearReceived();
    b->clearReceived();

    // The test calls Timer1Timer directly rather than waiting out the 1000 ms interval.
    inMonitor<QCheckBox>("cbAcionamento")->click();
    ASSERT_TRUE(biometrico.timer1().isActive());
    EXPECT_EQ(biometrico.timer1().interval(), 1000);
    monitor().Timer1Timer();
    // Ticks alternate on both rows: the first clears S1, 0xFF to 0xFE; the second clears S2, 0xFE
    // to 0xFC.
    ASSERT_TRUE(a->waitForData(outputs(0xFE)));
    ASSERT_TRUE(b->waitForData(outputs(0xFE)));
    monitor().Timer1Timer();
    ASSERT_TRUE(a->waitForData(outputs(0xFC)));
    ASSERT_TRUE(b->waitForData(outputs(0xFC)));
    EXPECT_TRUE(biometrico.timer1().isActive());

    inMonitor<QCheckBox>("cbAcionamento")->click();
    EXPECT_FALSE(biometrico.timer1().isActive());
    // A tick that comes after unticking must not restart the timer.
    monitor().Timer1Timer();
    EXPECT_FALSE(biometrico.timer1().isActive());
}

TEST_F(BiometricMonitorTest, LimparEmptiesGridAndPanelsAndExplorerOpensTheFolder)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    terminal->send("BIO:TPFMR");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Bio) == QStringLiteral(" : "); }));
    // Limpar leaves one empty row and clears the panels and the template memo.
    inMonitor<QPushButton>("btnLimpar")->click();
    EXPECT_EQ(monitor().grid().rowCount(), 1);
    EXPECT_EQ(cell(0, Col::Ip), QString());
    EXPECT_EQ(panel(0), QString());
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(inMonitor<QPlainTextEdit>("mmTemplate")->toPlainText(), QString());

    inMonitor<QToolButton>("tbExplorer")->click();
    ASSERT_FALSE(desktop.calls.isEmpty());
    EXPECT_EQ(desktop.calls.last(), (DesktopCall{DesktopCall::Kind::OpenFolder, folders.program}));
}

class BiometricPollTest : public BiometricMonitorTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp so it is already in place for everything that SetUp builds.
        echoService = &echo; // nobody answers
        BiometricMonitorTest::SetUp();
    }
    FakeIcmpEcho echo;
};

TEST_F(BiometricPollTest, TerminalDroppedByThePollIsMarkedOffLine)
{
    auto terminal = connectFrom("127.0.0.5");
    tickMonitoring();
    terminal->send("BIO:SD");
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Bio) == QStringLiteral(" ."); }));
    StatusPoller &poller = core->poller();
    // Up to 20 poll ticks, each waited out for up to 5 s, until the server has no connections
    // left.
    for (int tick = 0; tick < 20 && !core->server().connections().isEmpty(); ++tick) {
        poller.tmStatusTimer();
        ASSERT_TRUE(waitUntil([&] { return !poller.tickRunning(); }, 5000));
    }
    EXPECT_TRUE(core->server().connections().isEmpty());
    // The dropped terminal's row shows as offline, the same mark a failed output leaves.
    EXPECT_EQ(cell(0, Col::Bio), QStringLiteral("  !"));
}

TEST_F(BiometricMonitorTest, ProtocolModeHidesTheBiometricControls)
{
    window->show();
    // cbProtocolo hides cbBiometrico and PageControl1; a second click shows the box again.
    named<QCheckBox>("cbProtocolo")->click();
    EXPECT_FALSE(named<QCheckBox>("cbBiometrico")->isVisible());
    EXPECT_FALSE(named<QWidget>("PageControl1")->isVisible());
    named<QCheckBox>("cbProtocolo")->click();
    EXPECT_TRUE(named<QCheckBox>("cbBiometrico")->isVisible());
}

} // namespace
