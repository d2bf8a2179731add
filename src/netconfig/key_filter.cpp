/*
 * Drops key presses whose first typed character is neither in the allowed set nor one of five
 * pass-through controls. The three factories build the address, digit and hex sets, and the given
 * parent owns the filter.
 */
#include "netconfig/key_filter.h"

#include <QKeyEvent>

namespace {

constexpr char16_t kCopy = 0x03;
constexpr char16_t kBackspace = 0x08;
constexpr char16_t kPaste = 0x16;
constexpr char16_t kCut = 0x18;
constexpr char16_t kEscape = 0x1B;

} // namespace

KeyFilter::KeyFilter(QString allowed, QObject *parent)
    : QObject(parent), m_allowed(std::move(allowed))
{
}

KeyFilter *KeyFilter::addressKeys(QObject *parent)
{
    return new KeyFilter(QStringLiteral("0123456789."), parent);
}

KeyFilter *KeyFilter::digitKeys(QObject *parent)
{
    return new KeyFilter(QStringLiteral("0123456789"), parent);
}

KeyFilter *KeyFilter::hexKeys(QObject *parent)
{
    return new KeyFilter(QStringLiteral("0123456789ABCDEFabcdef"), parent);
}

bool KeyFilter::accepts(QChar typed) const
{
    switch (typed.unicode()) {
    case kCopy:
    case kBackspace:
    case kPaste:
    case kCut:
    case kEscape:
        return true;
    default:
        return m_allowed.contains(typed);
    }
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Returning true swallows the press. Empty text, as from arrows or Delete, falls through
        // to the default handler. Only the first character is checked, so digitKeys refuses "a".
        if (!text.isEmpty() && !accepts(text.front()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
