/*
 * Shows a memo line with each control character below 0x20 except tab replaced by its Unicode
 * control picture, and turns those pictures back into the characters they stand for.
 */
#include "server/memo_text.h"

namespace {
constexpr char16_t kPictures = 0x2400; // U+2400 SYMBOL FOR NULL ... U+241F
constexpr char16_t kFirstPrintable = 0x20;
} // namespace

QString MemoShown(const QString &line)
{
    QString shown = line;
    for (QChar &ch : shown) {
        if (ch.unicode() < kFirstPrintable && ch != QLatin1Char('\t'))
            ch = QChar(char16_t(kPictures + ch.unicode()));
    }
    return shown;
}

QString MemoStored(const QString &shown)
{
    QString line = shown;
    for (QChar &ch : line) {
        // Only the 32 pictures U+2400 to U+241F are turned back, and U+2409 is kept because tab is
        // never shown as a picture; for example U+240D becomes a CR.
        if (ch.unicode() >= kPictures && ch.unicode() < kPictures + kFirstPrintable &&
            ch.unicode() != kPictures + '\t')
            ch = QChar(char16_t(ch.unicode() - kPictures));
    }
    return line;
}
