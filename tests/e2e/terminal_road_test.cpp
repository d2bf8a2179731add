// The first steps of a terminal's road through the product, played by the
// terminal simulator: it connects by itself, reads its own address and MAC on
// its display, appears in the grid with its connection count, reconnects, and
// its disconnection closes its line in the connection list.

#include "harness/main_window_fixture.h"
#include "server/connection_list.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Col = StatusGridModel::Column;

const QList<ArpEntry> kArpTable =
    ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"}, {"127.0.1.5", "06-c8-f0-00-00-00"}});

class TerminalRoad : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        host.arp = kArpTable;
        openListening();
    }

    std::unique_ptr<SimTerminal> terminal(const char *source, bool protocol = false)
    {
        SimTerminalSettings settings;
        settings.source = QHostAddress(QString::fromLatin1(source));
        settings.port = port;
        settings.protocol = protocol;
        settings.reconnectDelayMs = 200;
        auto sim = std::make_unique<SimTerminal>(settings);
        QString error;
        EXPECT_TRUE(sim->start(&error)) << error.toStdString();
        return sim;
    }

    TerminalServer &server() { return core->server(); }
    QString cell(int row, int column) { return server().grid().cell(row, column); }
    bool waitForConnections(int n)
    {
        return waitUntil([&] { return server().connections().size() == n; }, 5000);
    }
};

TEST_F(TerminalRoad, TerminalIsGreetedListedAndCounted)
{
    auto sim = terminal("127.0.0.5");
    ASSERT_TRUE(waitUntil([&] { return sim->display().row(1).startsWith("02A0C1D2E123"); }, 5000));
    EXPECT_EQ(sim->display().row(0), QByteArray("127.0.0.5").leftJustified(16, ' '));

    ASSERT_TRUE(waitForConnections(1));
    EXPECT_EQ(cell(0, Col::Marker), QStringLiteral("  ."));
    EXPECT_EQ(cell(0, Col::Ip), QStringLiteral("127.0.0.5"));
    EXPECT_EQ(cell(0, Col::Mac), QStringLiteral("02A0C1D2E123"));
    EXPECT_EQ(cell(0, Col::Count), QStringLiteral("001"));
    EXPECT_EQ(server().SelectedTerminal(), QStringLiteral("127.0.0.5"));
    ASSERT_EQ(memoLines().size(), 2);
    EXPECT_EQ(memoLines().at(1),
              ConnectionList::openLine(QStringLiteral("127.0.0.5"), clock.now()));
}

TEST_F(TerminalRoad, ProtocolModeTerminalReadsItsAddress)
{
    window->findChild<QCheckBox *>(QStringLiteral("cbProtocolo"))->setChecked(true);
    auto sim = terminal("127.0.0.5", true);
    ASSERT_TRUE(waitUntil([&] { return sim->display().row(0).startsWith("127.0.0.5"); }, 5000));
    EXPECT_EQ(sim->display().text().trimmed(), QByteArray("127.0.0.5"));
}

TEST_F(TerminalRoad, ReconnectingTerminalKeepsOneRowAndCountsAgain)
{
    auto sim = terminal("127.0.0.5");
    ASSERT_TRUE(waitForConnections(1));
    ASSERT_TRUE(waitUntil([&] { return sim->connectionCount() == 1 && sim->isConnected(); }));
    clock.advance(42 * 1000);
    sim->reconnect();
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Count) == QStringLiteral("002"); }, 5000));
    ASSERT_TRUE(waitForConnections(1));

    EXPECT_EQ(server().grid().rowCount(), 1);
    const QStringList lines = memoLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("00:00:42"))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).contains(ConnectionList::kOpenMarker));
}

TEST_F(TerminalRoad, TwoTerminalsShareTheirSlotAndTheFirstStaysSelected)
{
    auto first = terminal("127.0.0.5");
    ASSERT_TRUE(waitForConnections(1));
    auto second = terminal("127.0.1.5");
    ASSERT_TRUE(waitForConnections(2));
    ASSERT_TRUE(waitUntil([&] { return cell(1, Col::Ip) == QStringLiteral("127.0.1.5"); }));
    EXPECT_EQ(cell(1, Col::Mac), QStringLiteral("06C8F0000000"));
    EXPECT_EQ(cell(1, Col::Count), QStringLiteral("002"));
    EXPECT_EQ(server().SelectedTerminal(), QStringLiteral("127.0.0.5"));
    EXPECT_EQ(cell(1, Col::Marker), QString());
}

TEST_F(TerminalRoad, DisconnectionClosesItsLineWithTheDuration)
{
    auto sim = terminal("127.0.0.5");
    ASSERT_TRUE(waitForConnections(1));
    const QString opened = memoLines().at(1);
    clock.advance((2 * 3600 + 3 * 60 + 4) * 1000);
    sim->disconnectAndStayDown();
    ASSERT_TRUE(waitForConnections(0));

    EXPECT_EQ(memoLines().at(1), ConnectionList::closeLine(opened, clock.now()));
    EXPECT_TRUE(memoLines().at(1).endsWith(QStringLiteral("02:03:04")));
    EXPECT_EQ(server().grid().rowCount(), 1);
    EXPECT_EQ(cell(0, Col::Ip), QString());
    EXPECT_EQ(server().SelectedTerminal(), QString());
}

} // namespace
