/*
 * Each dialog method records what would be shown and answers from its own queue, falling back to a
 * closed-dialog answer when that queue is empty. Notices go to a separate list and take no answer.
 */
#include "fake_prompts.h"

Prompts::Button FakePrompts::message(const QString &text, const QString &caption, Icon icon,
                                     const QList<Button> &buttons)
{
    shown.append({ShownPrompt::Kind::Message, caption, text, icon, buttons, {}});
    // A queued answer is returned as it is, even a button that is not among those offered.
    if (!buttonAnswers.isEmpty())
        return buttonAnswers.dequeue();
    // With buttons {Yes, No, Cancel} and nothing queued, the answer is Cancel; with no buttons it
    // is Ok.
    return buttons.isEmpty() ? Button::Ok : buttons.last();
}

void FakePrompts::notice(const QString &text, const QString &caption, Icon icon)
{
    notices.append({ShownPrompt::Kind::Notice, caption, text, icon, {Button::Ok}, {}});
}

bool FakePrompts::askYesNo(const QString &text, const QString &caption, Icon icon)
{
    shown.append({ShownPrompt::Kind::YesNo, caption, text, icon, {Button::Yes, Button::No}, {}});
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

std::optional<QString> FakePrompts::input(const QString &caption, const QString &prompt,
                                          const QString &initialText)
{
    shown.append({ShownPrompt::Kind::Input, caption, prompt, Icon::None, {}, initialText});
    return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.dequeue();
}

std::optional<QString> FakePrompts::openFile(const QString &filter, const QString &startFolder,
                                             const QString &caption)
{
    // The filter goes in text and the start folder in initialText. Open and save both draw from
    // fileAnswers, so a test must queue their answers in call order.
    shown.append({ShownPrompt::Kind::OpenFile, caption, filter, Icon::None, {}, startFolder});
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}

std::optional<QString> FakePrompts::saveFile(const QString &filter, const QString &startFolder,
                                             const QString &caption)
{
    shown.append({ShownPrompt::Kind::SaveFile, caption, filter, Icon::None, {}, startFolder});
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.dequeue();
}
