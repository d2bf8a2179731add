#pragma once
// Every modal question or message the program shows goes through Prompts, so
// the product uses Qt dialogs (QtPrompts, platform/qt_prompts.h), the headless
// monitor notice lines and the tests a scripted fake.

#include <QList>
#include <QString>
#include <optional>

class Prompts
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };
    enum class Button
    {
        Ok,
        Cancel,
        Yes,
        No
    };

    virtual ~Prompts() = default;

    // A message box with a caption, an icon and its buttons; returns the one pressed
    // (closing the box counts as the last button given).
    virtual Button message(const QString &text, const QString &caption, Icon icon,
                           const QList<Button> &buttons = {Button::Ok}) = 0;
    // A message box with one OK button that does not wait for it: the program
    // goes on while the box is open, and the box goes when it is closed.
    virtual void notice(const QString &text, const QString &caption, Icon icon) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString &text, const QString &caption,
                          Icon icon = Icon::Question) = 0;
    // An input box; the text entered, or nothing when cancelled.
    virtual std::optional<QString> input(const QString &caption, const QString &prompt,
                                         const QString &initialText) = 0;
    // An open-file dialog; the chosen path, or nothing when cancelled.
    virtual std::optional<QString> openFile(const QString &filter, const QString &startFolder,
                                            const QString &caption = {}) = 0;
    // A save-file dialog (asking before replacing a file); the chosen path, or
    // nothing when cancelled.
    virtual std::optional<QString> saveFile(const QString &filter, const QString &startFolder,
                                            const QString &caption = {}) = 0;
};
