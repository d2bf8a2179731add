// The memo without a window: bounded over a long run, and never losing the
// connection list's header or a line of a terminal still connected.

#include "headless/headless_views.h"
#include "server/connection_list.h"

#include <gtest/gtest.h>

TEST(HeadlessServerView, AFullMemoDropsOldLinesButKeepsOpenConnections)
{
    QStringList notices;
    HeadlessServerView view([&](const QString &text) { notices.append(text); });
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    view.addMemoLine(ConnectionList::header());
    view.addConnectionLine(7, ConnectionList::openLine(QStringLiteral("127.0.0.5"), now));
    for (int i = 0; i < HeadlessServerView::kMaxMemoLines; ++i)
        view.addMemoLine(QStringLiteral("127.0.0.6: tecla %1").arg(i));

    EXPECT_LE(view.memoLineCount(), HeadlessServerView::kMaxMemoLines);
    EXPECT_EQ(view.memoLine(0), ConnectionList::header());
    EXPECT_EQ(view.memoLine(1), ConnectionList::openLine(QStringLiteral("127.0.0.5"), now));
    // The newest lines are the ones kept.
    EXPECT_EQ(view.memoLine(view.memoLineCount() - 1),
              QStringLiteral("127.0.0.6: tecla %1").arg(HeadlessServerView::kMaxMemoLines - 1));
    // The connection can still be closed.
    view.replaceConnectionLine(7, QStringLiteral("closed"));
    EXPECT_EQ(view.memoLine(1), QStringLiteral("closed"));
}

TEST(HeadlessServerView, ConnectionLinesAreFoundByKeyWhereverTheyMoved)
{
    HeadlessServerView view({});
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    view.addMemoLine(ConnectionList::header());
    view.addConnectionLine(1, ConnectionList::openLine(QStringLiteral("127.0.0.5"), now));
    view.addConnectionLine(2, ConnectionList::openLine(QStringLiteral("127.0.0.6"), now));
    view.replaceConnectionLine(1, QStringLiteral("127.0.0.5 closed"));
    // Closed, the line is an ordinary one: the oldest lines go first.
    for (int i = 0; i < HeadlessServerView::kMaxMemoLines; ++i)
        view.addMemoLine(QStringLiteral("tecla %1").arg(i));
    EXPECT_EQ(view.memoLine(0), ConnectionList::header());
    EXPECT_EQ(view.memoLine(1), ConnectionList::openLine(QStringLiteral("127.0.0.6"), now));
    EXPECT_NE(view.memoLine(2), QStringLiteral("127.0.0.5 closed"));
    const int count = view.memoLineCount();
    view.replaceConnectionLine(2, QStringLiteral("127.0.0.6 closed"));
    EXPECT_EQ(view.memoLine(1), QStringLiteral("127.0.0.6 closed"));

    // A key closed once, an unknown key and keys of a cleared memo change nothing.
    view.replaceConnectionLine(2, QStringLiteral("again"));
    view.replaceConnectionLine(99, QStringLiteral("again"));
    view.replaceConnectionLine(0, QStringLiteral("again"));
    EXPECT_EQ(view.memoLineCount(), count);
    EXPECT_FALSE(view.memo().contains(QStringLiteral("again")));
    view.addConnectionLine(3, QStringLiteral("open"));
    view.clearMemo();
    view.addMemoLine(QStringLiteral("other"));
    view.replaceConnectionLine(3, QStringLiteral("again"));
    EXPECT_EQ(view.memo(), QStringList{QStringLiteral("other")});
}

TEST(HeadlessServerView, ReportsAreNoticedOnceEach)
{
    QStringList notices;
    HeadlessServerView view([&](const QString &text) { notices.append(text); });
    view.setStatusPanel(2, QStringLiteral("Falha ao gravar Log.txt: disco cheio"));
    view.setStatusPanel(2, QStringLiteral("Falha ao gravar Log.txt: disco cheio"));
    view.setStatusPanel(2, QString());
    view.setStatusPanel(2, QStringLiteral("Ping indisponível: sem permissão"));
    EXPECT_EQ(notices, QStringList({QStringLiteral("Falha ao gravar Log.txt: disco cheio"),
                                    QStringLiteral("Ping indisponível: sem permissão")}));
}
