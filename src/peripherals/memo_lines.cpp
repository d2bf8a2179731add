/*
 * Moves text between the memo and terminal bytes, converting through the code page in both
 * directions.
 */
#include "peripherals/memo_lines.h"

#include "platform/cp1252.h"
#include "server/server_view.h"

#include <QRegularExpression>

void AddMemoText(ServerView &memo, const QString &text)
{
    static const QRegularExpression kBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(kBreak);
    // A trailing break leaves an empty last element, which is dropped, so "a\r\n" adds one line.
    // An empty text still adds one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines)
        memo.addMemoLine(line);
}

void AddMemoBytes(ServerView &memo, const QByteArray &bytes)
{
    AddMemoText(memo, Cp1252::toUnicode(bytes));
}

QByteArray MemoBytes(const ServerView &memo)
{
    QByteArray text;
    const int lines = memo.memoLineCount();
    for (int i = 0; i < lines; ++i)
        text += Cp1252::fromUnicode(memo.memoLine(i)) + "\r\n";
    return text;
}
