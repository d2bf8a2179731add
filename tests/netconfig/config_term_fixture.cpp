/*
 * Plays a configuration terminal's set-up port with a TCP server on loopback that takes one peer
 * at a time and keeps every byte it receives, and builds a window whose dialogs, ping and clock
 * are fakes. Tests call openWindow or connectToStub first; connectToStub clears what the stub
 * received, so later checks see only what the test caused. The waits poll through waitUntil, and
 * typeKeys feeds key events to the window's send field.
 */
#include "config_term_fixture.h"

#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

SetupPortStub::SetupPortStub()
{
    // Port 0: the system picks the port, and port() reports it for the window.
    EXPECT_TRUE(m_server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        QTcpSocket *peer = m_server.nextPendingConnection();
        // A second connection while a peer is live is aborted, so received bytes come from one
        // peer only.
        if (m_peer) {
            peer->abort();
            return;
        }
        m_peer = peer;
        m_peerClosed = false;
        QObject::connect(peer, &QTcpSocket::readyRead,
                         [this, peer] { m_received.append(peer->readAll()); });
        // Clearing m_peer here lets the next connection be taken. deleteLater is used because the
        // socket is still inside its own signal.
        QObject::connect(peer, &QTcpSocket::disconnected, [this, peer] {
            m_peerClosed = true;
            m_peer = nullptr;
            peer->deleteLater();
        });
    });
}

SetupPortStub::~SetupPortStub()
{
    // The peer's own notifications must not reach a stub being destroyed.
    if (m_peer) {
        m_peer->disconnect();
        m_peer->abort();
    }
}

bool SetupPortStub::waitForPeer(int timeoutMs)
{
    return waitUntil([this] { return peerConnected(); }, timeoutMs);
}

bool SetupPortStub::waitForData(const QByteArray &needle, int timeoutMs)
{
    return waitUntil([&] { return m_received.contains(needle); }, timeoutMs);
}

bool SetupPortStub::waitForClose(int timeoutMs)
{
    return waitUntil([this] { return m_peerClosed; }, timeoutMs);
}

void SetupPortStub::send(const QByteArray &bytes)
{
    // With no peer, the assertion fails the test and returns before the write.
    ASSERT_TRUE(m_peer);
    m_peer->write(bytes);
    m_peer->flush();
}

void SetupPortStub::closePeer()
{
    if (m_peer)
        m_peer->disconnectFromHost();
}

bool SetupPortStub::peerConnected() const
{
    return m_peer && m_peer->state() == QAbstractSocket::ConnectedState;
}

ConfigTermWindowTest::ConfigTermWindowTest()
{
    m_platform.prompts = &m_prompts;
    m_platform.icmp = &m_icmp;
    m_platform.clock = &m_clock;
}

ConfigTermWindowTest::~ConfigTermWindowTest()
{
    // m_window is a QPointer, so a window already deleted leaves null here and the delete does
    // nothing.
    delete m_window;
}

TfmConfigTerm *ConfigTermWindowTest::openWindow()
{
    // Only one window at a time: opening again discards the previous one.
    delete m_window;
    m_window = new TfmConfigTerm(m_platform, m_state);
    m_window->addAddress(QString::fromLatin1(kAddress));
    m_window->selectFirstAddress();
    m_window->terminal().setPort(m_stub.port());
    return m_window;
}

void ConfigTermWindowTest::connectToStub()
{
    if (!m_window)
        openWindow();
    // The window sends a carriage return on connecting. Waiting for it, and then for the
    // terminal's own connected state, makes sure both ends agree before the received bytes are
    // cleared.
    findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
    ASSERT_TRUE(m_stub.waitForPeer());
    ASSERT_TRUE(m_stub.waitForData("\r"));
    ASSERT_TRUE(waitUntil([this] { return m_window->terminal().isConnected(); }));
    m_stub.clearReceived();
}

QStringList ConfigTermWindowTest::shownLines() const
{
    // Empty text splits into one empty entry, not an empty list.
    return findNamed<QTextEdit>(m_window, QStringLiteral("reProcessa"))
        ->toPlainText()
        .split(QLatin1Char('\n'));
}

void ConfigTermWindowTest::typeKeys(const QString &keys)
{
    // Key events carrying the typed text, as a keyboard with any layout gives them.
    auto *edit = findNamed<QLineEdit>(m_window, QStringLiteral("edSendChar"));
    for (const QChar ch : keys) {
        // The key code is that of the upper-case character, and the text is the character as
        // typed.
        QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &release);
    }
}

QByteArray ConfigTermWindowTest::sentBeforeMarker()
{
    // "~" is typed after the action and is the last byte expected. Once it arrives, chopping it
    // off leaves only what the action sent, and clearing readies the next check.
    typeKeys(QStringLiteral("~"));
    EXPECT_TRUE(m_stub.waitForData("~"));
    QByteArray sent = m_stub.received();
    sent.chop(1);
    m_stub.clearReceived();
    return sent;
}
