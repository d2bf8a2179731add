#pragma once
// Adding a text of several lines to the memo as the memo itself would split it:
// at CR LF, lone CR or lone LF, a final line break making no empty last line.

#include <QByteArray>
#include <QString>

class ServerView;

void AddMemoText(ServerView &memo, const QString &text);
// Terminal bytes shown through the code page.
void AddMemoBytes(ServerView &memo, const QByteArray &bytes);
// The memo's lines, each followed by CR LF, as terminal bytes.
[[nodiscard]] QByteArray MemoBytes(const ServerView &memo);
