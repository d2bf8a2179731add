#pragma once
// A scripted Prompts for tests: records every dialog shown and answers from
// queues. An empty queue answers like a user closing the dialog (the last
// button, No, cancelled).

#include "platform/prompts.h"

#include <QQueue>

struct ShownPrompt
{
    enum class Kind
    {
        Message,
        Notice,
        YesNo,
        Input,
        OpenFile,
        SaveFile
    };
    Kind kind;
    QString caption;
    QString text; // message text, question, input prompt or file filter
    Prompts::Icon icon = Prompts::Icon::None;
    QList<Prompts::Button> buttons;
    QString initialText; // input box initial text, file dialog start folder
};

class FakePrompts final : public Prompts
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

    QList<ShownPrompt> shown;
    // The boxes that do not wait for an answer, kept apart from those that do:
    // they come up by themselves (at start), not as the answer to an action.
    QList<ShownPrompt> notices;
    QQueue<Button> buttonAnswers;
    QQueue<bool> yesNoAnswers;
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<std::optional<QString>> fileAnswers; // open and save dialogs alike
};
