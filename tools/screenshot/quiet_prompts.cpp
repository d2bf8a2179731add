/*
 * Answers each dialog at once without showing it. Every override passes its caption and main text,
 * or its file filter, to keep, which appends one "caption: text" line to m_shown, and then returns
 * the answer a dismissed dialog gives.
 */
#include "quiet_prompts.h"

void QuietPrompts::keep(const QString &caption, const QString &text)
{
    m_shown.append(caption + QStringLiteral(": ") + text);
}

Prompts::Button QuietPrompts::message(const QString &text, const QString &caption, Icon,
                                      const QList<Button> &buttons)
{
    keep(caption, text);
    // An empty button list yields Ok, so a button is always returned; for example, {Yes, No}
    // yields No.
    return buttons.isEmpty() ? Button::Ok : buttons.last();
}

void QuietPrompts::notice(const QString &text, const QString &caption, Icon)
{
    keep(caption, text);
}

bool QuietPrompts::askYesNo(const QString &text, const QString &caption, Icon)
{
    keep(caption, text);
    return false;
}

std::optional<QString> QuietPrompts::input(const QString &caption, const QString &prompt,
                                           const QString &)
{
    keep(caption, prompt);
    return std::nullopt;
}

std::optional<QString> QuietPrompts::openFile(const QString &filter, const QString &,
                                              const QString &caption)
{
    keep(caption, filter);
    return std::nullopt;
}

std::optional<QString> QuietPrompts::saveFile(const QString &filter, const QString &,
                                              const QString &caption)
{
    keep(caption, filter);
    return std::nullopt;
}
