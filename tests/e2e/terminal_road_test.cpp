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

// One road: a terminal is greeted, listed and counted, reconnects, shares its
// slot with a second one, both leave, and a terminal in protocol mode reads its
// address. The single steps are shown against the core alone
// (tests/server/core_server_test.cpp).
TEST_F(TerminalRoad, TerminalsFromGreetingToDisconnection)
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

    // It reconnects: one row, counted again, its old line closed.
    ASSERT_TRUE(waitUntil([&] { return sim->connectionCount() == 1 && sim->isConnected(); }));
    clock.advance(42 * 1000);
    sim->reconnect();
    ASSERT_TRUE(waitUntil([&] { return cell(0, Col::Count) == QStringLiteral("002"); }, 5000));
    ASSERT_TRUE(waitForConnections(1));
    EXPECT_EQ(server().grid().rowCount(), 1);
    QStringList lines = memoLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("00:00:42"))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).contains(ConnectionList::kOpenMarker));

    // A second terminal with the same last number shares the slot's count.
    auto second = terminal("127.0.1.5");
    ASSERT_TRUE(waitForConnections(2));
    ASSERT_TRUE(waitUntil([&] { return cell(1, Col::Ip) == QStringLiteral("127.0.1.5"); }));
    EXPECT_EQ(cell(1, Col::Mac), QStringLiteral("06C8F0000000"));
    EXPECT_EQ(cell(1, Col::Count), QStringLiteral("003"));
    EXPECT_EQ(server().SelectedTerminal(), QStringLiteral("127.0.0.5"));
    EXPECT_EQ(cell(1, Col::Marker), QString());

    // Both leave: each line closes with its duration, the grid empties.
    lines = memoLines();
    ASSERT_EQ(lines.size(), 4);
    const QString opened = lines.at(3);
    clock.advance((2 * 3600 + 3 * 60 + 4) * 1000);
    second->disconnectAndStayDown();
    ASSERT_TRUE(waitForConnections(1));
    EXPECT_EQ(memoLines().at(3), ConnectionList::closeLine(opened, clock.now()));
    EXPECT_TRUE(memoLines().at(3).endsWith(QStringLiteral("02:03:04")));
    sim->disconnectAndStayDown();
    ASSERT_TRUE(waitForConnections(0));
    EXPECT_EQ(server().grid().rowCount(), 1);
    EXPECT_EQ(cell(0, Col::Ip), QString());
    EXPECT_EQ(server().SelectedTerminal(), QString());

    // In protocol mode the terminal reads its address off the protocol frames.
    window->findChild<QCheckBox *>(QStringLiteral("cbProtocolo"))->setChecked(true);
    auto framed = terminal("127.0.0.7", true);
    ASSERT_TRUE(waitUntil([&] { return framed->display().row(0).startsWith("127.0.0.7"); }, 5000));
    EXPECT_EQ(framed->display().text().trimmed(), QByteArray("127.0.0.7"));
}

} // namespace
