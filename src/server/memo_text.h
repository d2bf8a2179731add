#pragma once
// How a memo line keeps the control bytes a terminal sent: a CR or LF inside
// a line must not split it (the numbering of code lines counts lines), so
// control characters are shown as their Unicode control pictures and read
// back as the bytes they stand for.

#include <QString>

// The text to show for a memo line.
[[nodiscard]] QString MemoShown(const QString &line);
// The memo line a shown text stands for.
[[nodiscard]] QString MemoStored(const QString &shown);
