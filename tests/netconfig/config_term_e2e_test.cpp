// The configuration terminal against the simulator's set-up menu: what the
// simulated terminal draws is what the window shows, and keys typed in the
// window edit and save the terminal's record, which the framed protocol then
// reads.

#include "config_port_listener.h"
#include "config_record_store.h"
#include "config_term_fixture.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"
#include "setup_values.h"
#include "tcpconfig/config_frames.h"

#include <QAction>
#include <QComboBox>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The listener binds here and the window selects this address, so the connection goes to the
// listener instead of the fixture's stub at kAddress.
const QHostAddress kTerminal(QStringLiteral("127.0.0.5"));

} // namespace

class ConfigTermEndToEndTest : public ConfigTermWindowTest
{
protected:
    void SetUp() override
    {
        // The store is loaded before m_setup is read from it, so the expected values are the ones
        // the listener will serve.
        ASSERT_TRUE(m_store.load());
        m_setup = SetupValues::fromRecord(m_store.record());
        m_listener.setRecordStore(&m_store);
        // The simulated terminal's MAC lies in the maker's range.
        m_state.fourthVendorPrefix = QString::fromLatin1(m_setup.mac.left(6));
        QString error;
        // Port 0 lets the system pick a free port, which the window later takes from
        // m_listener.port().
        ASSERT_TRUE(m_listener.listen(kTerminal, 0, &error)) << error.toStdString();
        // The main window's grid knows this terminal's MAC.
        m_state.gridMacFor = [this](const QString &address) {
            return address == kTerminal.toString() ? QString::fromLatin1(m_setup.mac) : QString();
        };

        // openWindow points the terminal at the stub; adding and selecting kTerminal and then
        // setting the listener's port redirects it.
        openWindow();
        m_window->addAddress(kTerminal.toString());
        ASSERT_TRUE(m_window->selectAddress(kTerminal.toString()));
        m_window->terminal().setPort(m_listener.port());
    }

    [[nodiscard]] bool showsOnLine(int index, const QString &text, int timeoutMs = 5000)
    {
        // value() yields an empty string for a line not yet drawn, so the wait keeps polling
        // instead of failing on an index.
        return waitUntil([&] { return shownLines().value(index).contains(text); }, timeoutMs);
    }

    // What the framed protocol reads from the terminal now.
    SetupValues readOverFramedProtocol()
    {
        // Opens a separate connection, sends a read frame with the store's password, and gathers
        // bytes until a whole record has arrived. The reply is then decoded the same way the
        // store's record is.
        QTcpSocket socket;
        socket.connectToHost(kTerminal, m_listener.port());
        EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(ConfigFrames::readFrame(m_store.password()));
        QByteArray reply;
        EXPECT_TRUE(waitUntil([&] {
            reply += socket.readAll();
            return reply.size() >= kRecordSize;
        }));
        EXPECT_EQ(ConfigFrames::classify(reply), ConfigFrames::Reply::Record);
        ConfigRecord record;
        record.write(0, reply);
        return SetupValues::fromRecord(record);
    }

    ConfigRecordStore m_store{QString(), kTerminal};
    SetupValues m_setup;
    ConfigPortListener m_listener;
};

TEST_F(ConfigTermEndToEndTest, MenuIsShownEditedAnsweredAndSaved)
{
    // Nothing has been sent from the window before this click; the menu appears only after the
    // connection.
    findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
    ASSERT_TRUE(showsOnLine(0, QStringLiteral("Press: '&' to save")));
    EXPECT_TRUE(shownLines().value(1).contains(QStringLiteral("IP address    : ") +
                                               QString::fromLatin1(m_setup.localIp)));
    EXPECT_EQ(shownLines().size(), 7);

    // "3" picks the gateway item, and the rest is the new value and Enter. This changes the screen
    // only; the store still holds the old gateway until "&".
    typeKeys(QStringLiteral("3127.0.0.77\r"));
    ASSERT_TRUE(showsOnLine(3, QStringLiteral("Gateway       : 127.0.0.77")));
    EXPECT_EQ(SetupValues::fromRecord(m_store.record()).gateway, m_setup.gateway)
        << "not saved yet";

    // The update question offers the Update menu, whose answer the menu accepts.
    typeKeys(QStringLiteral("9"));
    auto *screen = findNamed<QTextEdit>(m_window, QStringLiteral("reProcessa"));
    ASSERT_TRUE(waitUntil([&] { return screen->contextMenuPolicy() == Qt::CustomContextMenu; }));
    findNamed<QAction>(m_window, QStringLiteral("Update1"))->trigger();
    ASSERT_TRUE(showsOnLine(5, QStringLiteral("Update accepted.")));
    EXPECT_TRUE(m_prompts.shown.isEmpty()) << "the grid's MAC answers without asking";

    typeKeys(QStringLiteral("&"));
    // After "&" the screen is emptied; splitting empty text gives one empty entry. The listener
    // then drops the connection, and the window reports it.
    EXPECT_EQ(shownLines(), QStringList{QString()});
    ASSERT_TRUE(waitUntil([this] { return !m_listener.hasConnection(); }, 8000));
    ASSERT_TRUE(waitUntil([this] { return shownLines() == QStringList{"Desconectado..."}; }));

    // Of all the fields, only the gateway differs from the values loaded at set-up.
    SetupValues expected = m_setup;
    expected.gateway = "127.0.0.77";
    EXPECT_EQ(readOverFramedProtocol(), expected);
}

TEST_F(ConfigTermEndToEndTest, NextSessionShowsTheSavedValues)
{
    findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
    ASSERT_TRUE(showsOnLine(0, QStringLiteral("Press: '&' to save")));
    typeKeys(QStringLiteral("5"));
    ASSERT_TRUE(showsOnLine(6, QStringLiteral("New Server port:")));
    typeKeys(QStringLiteral("2001\r&"));
    ASSERT_TRUE(waitUntil(
        [this] { return SetupValues::fromRecord(m_store.record()).serverPort == "2001"; }));
    // Hang up at once instead of waiting for the save's own hang-up.
    findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
    ASSERT_TRUE(waitUntil([this] { return !m_listener.hasConnection(); }));

    findNamed<QToolButton>(m_window, QStringLiteral("tbConectar"))->click();
    ASSERT_TRUE(showsOnLine(2, QStringLiteral("Server port   : 2001")));
}
