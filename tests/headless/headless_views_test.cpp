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
    view.addMemoLine(ConnectionList::openLine(QStringLiteral("127.0.0.5"), now));
    for (int i = 0; i < HeadlessServerView::kMaxMemoLines; ++i)
        view.addMemoLine(QStringLiteral("127.0.0.6: tecla %1").arg(i));

    EXPECT_LE(view.memoLineCount(), HeadlessServerView::kMaxMemoLines);
    EXPECT_EQ(view.memoLine(0), ConnectionList::header());
    EXPECT_EQ(view.memoLine(1), ConnectionList::openLine(QStringLiteral("127.0.0.5"), now));
    // The newest lines are the ones kept.
    EXPECT_EQ(view.memoLine(view.memoLineCount() - 1),
              QStringLiteral("127.0.0.6: tecla %1").arg(HeadlessServerView::kMaxMemoLines - 1));
    // The connection can still be found and closed.
    QStringList lines;
    for (int i = 0; i < view.memoLineCount(); ++i)
        lines.append(view.memoLine(i));
    EXPECT_EQ(ConnectionList::findOpenLine(lines, QStringLiteral("127.0.0.5")), 1);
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
