#pragma once
// The product's dialogs behind Prompts: Qt message boxes, input boxes and file
// dialogs. Only window libraries build them; the core knows only Prompts.

#include "platform/prompts.h"

class QWidget;

// The open-file filter in Qt's notation. The program's filters are written in
// the Windows form, description and patterns alternating after '|'
// ("Texto (*.txt)|*.txt|Todos (*.*)|*.*"); each pair becomes the description
// without its own parenthesised part followed by the patterns, space
// separated ("Texto (*.txt);;Todos (*.*)"). A filter with no '|' is taken to
// be Qt's notation already and passes through.
[[nodiscard]] QString QtFileFilter(const QString &filter);

// The product's dialogs, parented to the given window.
class QtPrompts final : public Prompts
{
public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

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
    QWidget *m_parent;
};
