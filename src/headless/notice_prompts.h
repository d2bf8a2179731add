#pragma once
// The dialogs of a program with nobody at the screen: every message becomes a
// notice (the monitor prints it), questions are answered No and input boxes
// and file choices are cancelled, so nothing waits for a person.

#include "platform/prompts.h"

#include <functional>

class NoticePrompts final : public Prompts
{
public:
    explicit NoticePrompts(std::function<void(const QString &caption, const QString &text)> notice)
        : m_notice(std::move(notice))
    {
    }

    Button message(const QString &text, const QString &caption, Icon icon,
                   const QList<Button> &buttons = {Button::Ok}) override;
    void notice(const QString &text, const QString &caption, Icon icon) override;
    bool askYesNo(const QString &text, const QString &caption, Icon icon = Icon::Question) override;
    std::optional<QString> input(const QString &caption, const QString &prompt,
                                 const QString &initialText) override;
    std::optional<QString> openFile(const QString &filter, const QString &startFolder,
                                    const QString &caption = {}) override;
    std::optional<QString> saveFile(const QString &filter, const QString &startFolder,
                                    const QString &caption = {}) override;

private:
    std::function<void(const QString &, const QString &)> m_notice;
};
