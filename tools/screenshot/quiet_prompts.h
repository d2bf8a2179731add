#pragma once
// Dialogs of a screenshot session: nobody is there to answer them, so each is
// answered at once as if closed (the last button, No, cancelled) and its text
// kept, for the session to report what the program wanted to say.

#include "platform/prompts.h"

#include <QStringList>

class QuietPrompts final : public Prompts
{
public:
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

    // "caption: text" of every dialog asked for, in order.
    [[nodiscard]] const QStringList &shown() const { return m_shown; }

private:
    void keep(const QString &caption, const QString &text);

    QStringList m_shown;
};
