/*
 * Drives the terminal window end to end against a loopback stub that plays the remote terminal.
 * The stub's bytes are escape-sequence screen updates, and typed keys come back as bytes it
 * received. Connecting, drawing and hanging up complete asynchronously, so tests poll shownLines
 * through waitUntil. The screen buffer lives in m_state and outlasts a closed window. Save keys
 * schedule a delayed hang-up through tmSocketDesconecta, and a manual disconnect must cancel it.
 */
#include "config_term_fixture.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Prefixes the escape byte, so esc("[H") is the ANSI cursor-home and esc("[7;95H") moves to row 7,
// column 95.
QByteArray esc(const char *rest)
{
    return QByteArray(1, 0x1B) + rest;
}

// A port nothing listens on: taken from the system, then given back.
quint16 closedPort()
{
    // Listening on port 0 lets the system pick a free port, and closing it leaves a port that
    // refuses the connection.
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

TEST_F(ConfigTermWindowTest, WindowStartsWithItsNamesAndABlankLinePair)
{
    openWindow();
    EXPECT_EQ(m_window->windowTitle(),
              QStringLiteral("Quorvel Tecnologia - Configuração Terminal"));
    EXPECT_EQ(m_window->objectName(), QStringLiteral("fmConfigTerm"));
    // Before any connection, a fresh window shows two single-space lines.
    EXPECT_EQ(shownLines(), (QStringList{" ", " "}));
    auto *screen = findNamed<QTextEdit>(m_window, QStringLiteral("reProcessa"));
    EXPECT_TRUE(screen->isReadOnly());
    EXPECT_TRUE(screen->font().bold());
    EXPECT_EQ(screen->font().pointSize(), 14);
    EXPECT_EQ(screen->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->toolTip(),
              QStringLiteral("Conectar..."));
    EXPECT_EQ(findNamed<QToolButton>(m_window, QStringLiteral("tbPing"))->toolTip(),
              QStringLiteral("Comando PING"));
    for (const char *name : {"edEndIP", "edSendChar", "SpeedButton2", "SpeedButton3"})
        EXPECT_NE(m_window->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(m_window->findChild<QMenu *>(QStringLiteral("pmUpdate")), nullptr);
    EXPECT_NE(m_window->findChild<QAction *>(QStringLiteral("Update1")), nullptr);
}

TEST_F(ConfigTermWindowTest, ConnectShowsProgressThenWakesTheMenu)
{
    openWindow();
    auto *connectButton = findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"));
    connectButton->click();
    // The progress text and the tooltip flip happen on the click itself, before the socket
    // connects. The only bytes sent are the carriage return that wakes the terminal's menu.
    EXPECT_EQ(shownLines(), QStringList{"Conectando..."});
    EXPECT_EQ(connectButton->toolTip(), QStringLiteral("Desconectar..."));
    ASSERT_TRUE(m_stub.waitForData("\r"));
    EXPECT_EQ(m_stub.received(), QByteArray("\r"));
    ASSERT_TRUE(waitUntil([this] { return shownLines() == QStringList{"Conectado!"}; }));
}

TEST_F(ConfigTermWindowTest, ShowsTheSevenRowsTheTerminalDraws)
{
    connectToStub();
    // The screen is 100 columns by 7 rows. Row 7, column 95 leaves 94 spaces before the text, and
    // each of the two high bytes shows as one character.
    m_stub.send(esc("[H") + esc("[J") + "Menu\r\n" + esc("[7;95H") + "fim\xe7\xe3o");
    ASSERT_TRUE(waitUntil([this] { return shownLines().size() == 7; }));
    const QStringList lines = shownLines();
    EXPECT_EQ(lines[0], QStringLiteral("Menu").leftJustified(100));
    EXPECT_EQ(lines[1], QString(100, QLatin1Char(' ')));
    EXPECT_EQ(lines[6], QString(94, QLatin1Char(' ')) + QStringLiteral("fimção"));
}

TEST_F(ConfigTermWindowTest, TerminalHangingUpShowsDisconnected)
{
    connectToStub();
    // A hang-up from the terminal side resets the button to connect and the view to the
    // disconnected line.
    m_stub.closePeer();
    ASSERT_TRUE(waitUntil([this] { return shownLines() == QStringList{"Desconectado..."}; }));
    EXPECT_FALSE(m_window->terminal().isActive());
    EXPECT_EQ(findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->toolTip(),
              QStringLiteral("Conectar..."));
}

TEST_F(ConfigTermWindowTest, SecondClickDisconnects)
{
    connectToStub();
    findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
    ASSERT_TRUE(m_stub.waitForClose());
    ASSERT_TRUE(waitUntil([this] { return shownLines() == QStringList{"Desconectado..."}; }));
}

TEST_F(ConfigTermWindowTest, RefusedConnectionShowsFailure)
{
    openWindow();
    m_window->terminal().setPort(closedPort());
    findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
    ASSERT_TRUE(waitUntil([this] { return shownLines() == QStringList{"Falha na conexão..."}; }));
    EXPECT_FALSE(m_window->terminal().isActive());
}

TEST_F(ConfigTermWindowTest, AnAddressNotPlainlyDottedIsRefusedInTheView)
{
    openWindow();
    auto *address = findNamed<QComboBox>(m_window, QStringLiteral("edEndIP"));
    // A leading zero in an octet and a host name are both refused before any connection, with the
    // offending text quoted in a two-line message.
    for (const QString &text : {QStringLiteral("127.0.0.010"), QStringLiteral("localhost")}) {
        address->setEditText(text);
        findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
        EXPECT_EQ(shownLines(),
                  (QStringList{QStringLiteral("Endereço IP inválido: \"%1\".").arg(text),
                               QStringLiteral("Use quatro números de 0 a 255 separados "
                                              "por pontos, sem zeros à esquerda.")}));
        EXPECT_FALSE(m_window->terminal().isActive()) << text.toStdString();
    }
}

TEST_F(ConfigTermWindowTest, EnterInAddressListConnectsOnlyWithAnAddress)
{
    openWindow();
    auto *address = findNamed<QComboBox>(m_window, QStringLiteral("edEndIP"));
    // With an empty address, Enter does nothing and the view keeps its blank pair.
    address->setEditText(QString());
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_FALSE(m_window->terminal().isActive());
    EXPECT_EQ(shownLines(), (QStringList{" ", " "}));

    address->setEditText(QString::fromLatin1(kAddress));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_TRUE(m_stub.waitForPeer());
    EXPECT_EQ(address->count(), 1) << "Enter must not add entries to the list";
}

TEST_F(ConfigTermWindowTest, KeysGoOutOneByteEachAndAreNotKept)
{
    connectToStub();
    // Each character goes out as a single byte, with 0xE7 sent as the byte E7 and Enter as a
    // carriage return. The field is left empty.
    typeKeys(QStringLiteral("1a") + QChar(0xE7));
    QTest::keyClick(findNamed<QLineEdit>(m_window, QStringLiteral("edSendChar")), Qt::Key_Return);
    EXPECT_EQ(sentBeforeMarker(), QByteArray("1a\xe7\r"));
    EXPECT_TRUE(findNamed<QLineEdit>(m_window, QStringLiteral("edSendChar"))->text().isEmpty());
}

TEST_F(ConfigTermWindowTest, CommaBlanksTheSecondLine)
{
    connectToStub();
    m_stub.send(esc("[H") + esc("[J") + "IP: 10.0.0.1\r\nMask: 255.0.0.0");
    ASSERT_TRUE(waitUntil([this] { return shownLines().size() == 7; }));
    // Besides being sent, a comma replaces the second row of the view with a single space and
    // leaves the first row untouched.
    typeKeys(QStringLiteral(","));
    const QStringList lines = shownLines();
    EXPECT_EQ(lines[0], QStringLiteral("IP: 10.0.0.1").leftJustified(100));
    EXPECT_EQ(lines[1], QStringLiteral(" "));
    EXPECT_EQ(sentBeforeMarker(), QByteArray(","));
}

TEST_F(ConfigTermWindowTest, HashWithoutSaveTextIsOnlySent)
{
    connectToStub();
    m_stub.send(esc("[H") + esc("[J") + "Menu principal");
    ASSERT_TRUE(waitUntil([this] { return shownLines().size() == 7; }));
    const QStringList before = shownLines();
    // With no save prompt on the first line, # is plain input: no hang-up is scheduled and the
    // view stays as it was.
    typeKeys(QStringLiteral("#"));
    EXPECT_EQ(sentBeforeMarker(), QByteArray("#"));
    EXPECT_FALSE(m_window->terminal().tmSocketDesconecta().isActive());
    EXPECT_EQ(shownLines(), before);
    EXPECT_TRUE(m_window->terminal().isConnected());
}

// The keys that save on the terminal, and the first line shown when typed.
struct SaveKeyCase
{
    const char *name;
    // The text the terminal draws first, which decides whether # counts as a save key.
    QByteArray firstLine;
    QChar key;
};

void PrintTo(const SaveKeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfigTermSaveKeyTest : public ConfigTermWindowTest,
                              public ::testing::WithParamInterface<SaveKeyCase>
{
};

TEST_P(ConfigTermSaveKeyTest, EmptiesTheViewAndHangsUpLater)
{
    const SaveKeyCase &c = GetParam();
    connectToStub();
    m_stub.send(esc("[H") + esc("[J") + c.firstLine);
    ASSERT_TRUE(waitUntil([this] { return shownLines().size() == 7; }));
    typeKeys(QString(c.key));
    // A save key empties the view to one empty line and schedules a hang-up in 2500 ms. The key is
    // still sent, and the link stays up until the timer fires.
    EXPECT_EQ(shownLines(), QStringList{QString()});
    const QTimer &hangUp = m_window->terminal().tmSocketDesconecta();
    EXPECT_TRUE(hangUp.isActive());
    EXPECT_EQ(hangUp.interval(), 2500);
    EXPECT_EQ(sentBeforeMarker(), QByteArray(1, char(c.key.unicode())));
    EXPECT_TRUE(m_window->terminal().isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConfigTermSaveKeyTest,
    ::testing::Values(SaveKeyCase{"ampersandAlways", "Menu principal", QLatin1Char('&')},
                      SaveKeyCase{"hashPortuguese", "Tecle # para gravar", QLatin1Char('#')},
                      SaveKeyCase{"hashEnglish", "Press: '&' to save", QLatin1Char('#')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConfigTermWindowTest, AmpersandHangsUpAfterTwoAndAHalfSeconds)
{
    connectToStub();
    QElapsedTimer elapsed;
    elapsed.start();
    typeKeys(QStringLiteral("&"));
    ASSERT_TRUE(m_stub.waitForData("&"));
    EXPECT_TRUE(m_stub.peerConnected());
    ASSERT_TRUE(m_stub.waitForClose(8000));
    // Checking 2450 rather than 2500 leaves slack for timer accuracy, and the 8000 ms wait bounds
    // how long the close may take.
    EXPECT_GE(elapsed.elapsed(), 2450);
    EXPECT_FALSE(m_window->terminal().tmSocketDesconecta().isActive());
    ASSERT_TRUE(waitUntil([this] { return shownLines() == QStringList{"Desconectado..."}; }));
}

TEST_F(ConfigTermWindowTest, SaveHangUpDoesNotEndTheNextSession)
{
    connectToStub();
    typeKeys(QStringLiteral("&"));
    auto *connectButton = findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"));
    // Disconnecting by hand before the save timer fires must stop it, or it would cut the session
    // opened next.
    connectButton->click();
    ASSERT_TRUE(m_stub.waitForClose());
    connectToStub();
    EXPECT_FALSE(m_window->terminal().tmSocketDesconecta().isActive());
    // A condition that never holds turns waitUntil into a 2700 ms wait that keeps events flowing,
    // past the 2500 ms hang-up delay.
    waitUntil([] { return false; }, 2700);
    EXPECT_TRUE(m_stub.peerConnected());
}

TEST_F(ConfigTermWindowTest, UpdateMenuIsAttachedOnlyWhileAsked)
{
    connectToStub();
    auto *screen = findNamed<QTextEdit>(m_window, QStringLiteral("reProcessa"));
    for (const char *question : {"Update?", "Atualizar?", "Actualizar?"}) {
        // Any of the three questions written at row 5, column 1 enables the custom context menu,
        // and blanking that spot disables it again.
        m_stub.send(esc("[5;1H") + question);
        ASSERT_TRUE(waitUntil([&] { return screen->contextMenuPolicy() == Qt::CustomContextMenu; }))
            << question;
        m_stub.send(esc("[5;1H") + "        ");
        ASSERT_TRUE(waitUntil([&] { return screen->contextMenuPolicy() == Qt::NoContextMenu; }))
            << question;
    }
}

TEST_F(ConfigTermWindowTest, ClickOnScreenFocusesKeysOnlyWhileConnected)
{
    openWindow();
    QList<ConfigTerminal::Focus> targets;
    QObject::connect(&m_window->terminal(), &ConfigTerminal::focusRequested,
                     [&](ConfigTerminal::Focus f) { targets.append(f); });
    auto *screen = findNamed<QTextEdit>(m_window, QStringLiteral("reProcessa"));
    // Before connecting, a click on the screen requests focus for the address field. After
    // connecting, it requests focus for SendChar.
    QTest::mouseClick(screen->viewport(), Qt::LeftButton);
    ASSERT_EQ(targets, QList{ConfigTerminal::Focus::Address});
    connectToStub();
    targets.clear();
    QTest::mouseClick(screen->viewport(), Qt::LeftButton);
    EXPECT_EQ(targets, QList{ConfigTerminal::Focus::SendChar});
}

TEST_F(ConfigTermWindowTest, ScreenOutlivesTheWindowAndConnectClearsFromTheCursorRow)
{
    connectToStub();
    // Row 2 is written; the cursor is left on row 3.
    m_stub.send(esc("[H") + esc("[J") + "top\r\nkept\r\n" + "gone");
    ASSERT_TRUE(waitUntil([this] { return m_state.screen.row() == 3; }));
    m_window->close();
    ASSERT_TRUE(m_stub.waitForClose());
    ASSERT_TRUE(waitUntil([this] {
        // Closing defers the deletion, so posted DeferredDelete events are flushed on each poll
        // until the QPointer clears.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_window.isNull();
    })) << "closing deletes the window";

    // Reopening shows the blank pair, yet the stored screen still holds row 3. Connecting clears
    // from that cursor row down, so row 2 survives, row 3 is emptied, and the stub rewrites only
    // row 1.
    openWindow();
    EXPECT_EQ(shownLines(), (QStringList{" ", " "}));
    EXPECT_EQ(m_state.screen.line(3).trimmed(), QByteArray("gone"));
    connectToStub();
    m_stub.send(esc("[1;1H") + "new");
    ASSERT_TRUE(waitUntil([this] { return shownLines().size() == 7; }));
    const QStringList lines = shownLines();
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("new"));
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("kept"));
    EXPECT_EQ(lines[2].trimmed(), QString());
}

TEST_F(ConfigTermWindowTest, ToolButtonsAskForTheOtherWindows)
{
    openWindow();
    int tcp = 0;
    int udp = 0;
    QObject::connect(m_window, &TfmConfigTerm::tcpConfigRequested, [&] { ++tcp; });
    QObject::connect(m_window, &TfmConfigTerm::udpConfigRequested, [&] { ++udp; });
    // Each tool button emits its own request signal once per click.
    findNamed<QToolButton>(m_window, QStringLiteral("SpeedButton2"))->click();
    EXPECT_EQ(tcp, 1);
    EXPECT_EQ(udp, 0);
    findNamed<QToolButton>(m_window, QStringLiteral("SpeedButton3"))->click();
    EXPECT_EQ(udp, 1);
}

TEST_F(ConfigTermWindowTest, AddressListSelection)
{
    openWindow();
    m_window->addAddress(QStringLiteral("127.0.0.9"));
    auto *address = findNamed<QComboBox>(m_window, QStringLiteral("edEndIP"));
    // selectAddress succeeds for a listed address and also moves the terminal to it. A miss
    // returns false and leaves the box's text as it was.
    EXPECT_TRUE(m_window->selectAddress(QStringLiteral("127.0.0.9")));
    EXPECT_EQ(address->currentText(), QStringLiteral("127.0.0.9"));
    EXPECT_EQ(m_window->terminal().address(), QStringLiteral("127.0.0.9"));
    EXPECT_FALSE(m_window->selectAddress(QStringLiteral("127.0.0.10")));
    EXPECT_EQ(address->currentText(), QStringLiteral("127.0.0.9"));
}
