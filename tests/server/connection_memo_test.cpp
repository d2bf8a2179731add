// The server's connection list and the memo that shows it: each connection's
// line is closed by the list's own record, never by reading the memo back.

#include "server/connection_list.h"
#include "server_fixture.h"

#include <gtest/gtest.h>

namespace {

class ConnectionMemoTest : public ServerFixture
{
protected:
    bool waitGone(const QString &ip)
    {
        return waitUntil([&] { return server->FindConnection(ip) < 0; });
    }
};

TEST_F(ConnectionMemoTest, ClosingFindsTheLineOfExactlyThatAddress)
{
    const QDateTime opened = clock.now();
    connectTerminal(QStringLiteral("127.0.0.55"));
    // A line typed into the memo that looks like an open line of the address
    // is not its connection line.
    view.addMemoLine(QStringLiteral("127.0.0.5 ------------ typed by hand"));
    LoopbackClient &five = connectTerminal(QStringLiteral("127.0.0.5"));
    clock.advance(7000);
    five.disconnect();
    ASSERT_TRUE(waitGone(QStringLiteral("127.0.0.5")));

    ASSERT_EQ(view.memo.size(), 4);
    EXPECT_EQ(view.memo.at(0), ConnectionList::header());
    EXPECT_EQ(view.memo.at(1), ConnectionList::openLine(QStringLiteral("127.0.0.55"), opened));
    EXPECT_EQ(view.memo.at(2), QStringLiteral("127.0.0.5 ------------ typed by hand"));
    EXPECT_EQ(view.memo.at(3),
              ConnectionList::closeLine(ConnectionList::openLine(QStringLiteral("127.0.0.5"), opened),
                                        clock.now()));
    EXPECT_TRUE(view.memo.at(3).endsWith(QStringLiteral("00:00:07")));

    const ConnectionListModel &list = server->connectionList();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_TRUE(list.entryAt(0).isOpen());
    EXPECT_FALSE(list.entryAt(1).isOpen());
    EXPECT_EQ(list.data(list.index(1), Qt::DisplayRole).toString(), view.memo.at(3));
}

TEST_F(ConnectionMemoTest, MemoClearedMeanwhileIsLeftAloneWhenTheConnectionCloses)
{
    LoopbackClient &five = connectTerminal(QStringLiteral("127.0.0.5"));
    view.clearMemo(); // as the code reading does at the end of a cycle
    view.addMemoLine(QStringLiteral("lido"));
    five.disconnect();
    ASSERT_TRUE(waitGone(QStringLiteral("127.0.0.5")));
    EXPECT_EQ(view.memo, QStringList{QStringLiteral("lido")});
    EXPECT_FALSE(server->connectionList().entryAt(0).isOpen());
}

TEST_F(ConnectionMemoTest, StartingAgainEmptiesTheList)
{
    connectTerminal(QStringLiteral("127.0.0.5"));
    server->BtIniciarClick(); // stop
    EXPECT_EQ(server->connectionList().rowCount(), 0);
    EXPECT_TRUE(view.memo.isEmpty());
}

} // namespace
