// The window's memo as the server sees it: connection lines found again by
// their key, and the memo bounded like the headless one.

#include "app/main_server_view.h"
#include "server/connection_list.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

class MainServerViewTest : public ::testing::Test
{
protected:
    MainServerView::Widgets widgets()
    {
        MainServerView::Widgets w;
        w.mmDados = &memo;
        return w;
    }
    QStringList lines() const
    {
        QStringList all;
        for (int i = 0; i < view.memoLineCount(); ++i)
            all.append(view.memoLine(i));
        return all;
    }

    const QDateTime now{QDate(2026, 1, 2), QTime(3, 4, 5)};
    QPlainTextEdit memo;
    MainServerView view{widgets()};
    // As the window's memo is made.
    void SetUp() override { memo.setUndoRedoEnabled(false); }
};

TEST_F(MainServerViewTest, ConnectionLinesAreRewrittenByKey)
{
    const QString open5 = ConnectionList::openLine(QStringLiteral("127.0.0.5"), now);
    const QString open6 = ConnectionList::openLine(QStringLiteral("127.0.0.6"), now);
    view.addMemoLine(ConnectionList::header());
    view.addConnectionLine(1, open5);
    view.addMemoLine(QStringLiteral("IP 127.0.0.5: tecla"));
    view.addConnectionLine(2, open6);
    view.addConnectionLine(3, QStringLiteral("a\rb"));

    view.replaceConnectionLine(2, QStringLiteral("closed 6"));
    view.replaceConnectionLine(3, QStringLiteral("c\nd"));
    EXPECT_EQ(lines(), QStringList({ConnectionList::header(), open5, "IP 127.0.0.5: tecla",
                                    "closed 6", "c\nd"}));
    // Control bytes stay one line, shown as their pictures.
    EXPECT_EQ(memo.document()->blockCount(), 5);
    EXPECT_EQ(memo.document()->findBlockByNumber(4).text(), QStringLiteral("c\u240Ad"));

    // A key used up, one never given, and the keys of a cleared memo do nothing.
    view.replaceConnectionLine(2, QStringLiteral("again"));
    view.replaceConnectionLine(9, QStringLiteral("again"));
    view.replaceConnectionLine(0, QStringLiteral("again"));
    EXPECT_FALSE(lines().contains(QStringLiteral("again")));
    view.clearMemo();
    view.addMemoLine(QStringLiteral("other"));
    view.replaceConnectionLine(1, QStringLiteral("again"));
    EXPECT_EQ(lines(), QStringList{QStringLiteral("other")});
}

// A site's terminals come and go all day: rewriting a line must not leave a
// layout behind for it, or the memo grows by kilobytes per connection.
TEST_F(MainServerViewTest, RewrittenLinesAreNotLaidOutUntilShown)
{
    constexpr int kConnections = 50;
    for (int key = 1; key <= kConnections; ++key)
        view.addConnectionLine(quint64(key), QStringLiteral("open %1").arg(key));
    for (int key = 1; key <= kConnections; ++key)
        view.replaceConnectionLine(quint64(key), QStringLiteral("closed %1").arg(key));
    view.replaceMemoLine(0, QStringLiteral("rewritten"));

    int laidOut = 0;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        laidOut += block.layout()->lineCount() > 0 ? 1 : 0;
    EXPECT_EQ(laidOut, 0);
    EXPECT_EQ(view.memoLine(0), QStringLiteral("rewritten"));
    EXPECT_EQ(view.memoLine(kConnections - 1), QStringLiteral("closed %1").arg(kConnections));
}

// A line keeps the layout it was drawn with. Rewritten, it is a new line with
// a new layout, made when it is drawn again; the lines around it keep theirs,
// and their keys.
TEST_F(MainServerViewTest, RewrittenLinesDropTheLayoutTheyWereShownWith)
{
    constexpr int kConnections = 20;
    view.addMemoLine(QStringLiteral("header"));
    for (int key = 1; key <= kConnections; ++key)
        view.addConnectionLine(quint64(key), QStringLiteral("open %1").arg(key));
    QAbstractTextDocumentLayout *layout = memo.document()->documentLayout();
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // as drawing the line does
        // Nothing in the memo moves a line's layout: this tells a kept one.
        block.layout()->setPosition(QPointF(0, 1000 + block.blockNumber()));
    }

    for (int key = 2; key <= kConnections; key += 2)
        view.replaceConnectionLine(quint64(key), QStringLiteral("closed %1").arg(key));
    view.replaceMemoLine(1, QStringLiteral("open 1 again"));
    view.replaceMemoLine(0, QStringLiteral("header again"));

    for (int key = 1; key <= kConnections; ++key) {
        const bool rewritten = key % 2 == 0 || key == 1;
        const QPointF kept(0, 1000 + key);
        EXPECT_EQ(memo.document()->findBlockByNumber(key).layout()->position(),
                  rewritten ? QPointF() : kept)
            << "line " << key;
    }
    // Every open line is still found by its key, the one rewritten by number too.
    for (int key = 1; key <= kConnections; key += 2)
        view.replaceConnectionLine(quint64(key), QStringLiteral("closed %1").arg(key));
    QStringList expected{QStringLiteral("header again")};
    for (int key = 1; key <= kConnections; ++key)
        expected.append(QStringLiteral("closed %1").arg(key));
    EXPECT_EQ(lines(), expected);
}

TEST_F(MainServerViewTest, FullMemoDropsTheOldestLinesButKeepsHeaderAndOpenConnections)
{
    const QString open5 = ConnectionList::openLine(QStringLiteral("127.0.0.5"), now);
    const QString open6 = ConnectionList::openLine(QStringLiteral("127.0.0.6"), now);
    view.addMemoLine(ConnectionList::header());
    view.addMemoLine(QStringLiteral("old 1"));
    view.addConnectionLine(1, open5);
    view.addMemoLine(QStringLiteral("old 2"));
    view.addConnectionLine(2, open6);
    view.replaceConnectionLine(2, QStringLiteral("closed 6"));
    QStringList burst;
    for (int i = 0; i < ServerView::kMaxMemoLines; ++i)
        burst.append(QStringLiteral("tecla %1").arg(i));
    view.addMemoLines(burst);

    const QStringList kept = lines();
    EXPECT_LE(kept.size(), ServerView::kMaxMemoLines);
    EXPECT_GE(kept.size(), ServerView::kMaxMemoLines * 9 / 10);
    EXPECT_EQ(kept.at(0), ConnectionList::header());
    EXPECT_EQ(kept.at(1), open5);
    EXPECT_FALSE(kept.contains(QStringLiteral("old 1")));
    EXPECT_FALSE(kept.contains(QStringLiteral("closed 6")));
    EXPECT_EQ(kept.last(), burst.last());
    // What is kept is the newest, in order.
    EXPECT_EQ(kept.mid(2), burst.mid(burst.size() - (kept.size() - 2)));

    // The open line can still be closed, and the memo stays bounded line by line.
    view.replaceConnectionLine(1, QStringLiteral("closed 5"));
    EXPECT_EQ(view.memoLine(1), QStringLiteral("closed 5"));
    for (int i = 0; i < ServerView::kMaxMemoLines / 5; ++i)
        view.addMemoLine(QStringLiteral("more %1").arg(i));
    EXPECT_LE(view.memoLineCount(), ServerView::kMaxMemoLines);
    EXPECT_EQ(view.memoLine(0), ConnectionList::header());
    EXPECT_NE(view.memoLine(1), QStringLiteral("closed 5"));
}

} // namespace
