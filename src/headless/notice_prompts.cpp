/*
 * Answers every prompt at once: message, notice and askYesNo pass caption and text to the callback
 * when one is set; message returns the last button offered (Ok for an empty list), askYesNo
 * returns false, and input and the file choices return nullopt.
 */
#include "headless/notice_prompts.h"

Prompts::Button NoticePrompts::message(const QString &text, const QString &caption, Icon,
                                       const QList<Button> &buttons)
{
    if (m_notice)
        m_notice(caption, text);
    // As if the box had been closed: the last button given.
    return buttons.isEmpty() ? Button::Ok : buttons.last();
}

void NoticePrompts::notice(const QString &text, const QString &caption, Icon)
{
    if (m_notice)
        m_notice(caption, text);
}

bool NoticePrompts::askYesNo(const QString &text, const QString &caption, Icon)
{
    if (m_notice)
        m_notice(caption, text);
    return false;
}

std::optional<QString> NoticePrompts::input(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QString> NoticePrompts::openFile(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QString> NoticePrompts::saveFile(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}
