/*
 * Maps Prompts calls onto Qt dialogs parented to m_parent: message builds a QMessageBox from the
 * requested buttons, notice shows a box that does not block and deletes itself, and the input and
 * file calls turn a cancelled dialog into nothing. QtFileFilter rewrites '|' filters into Qt's
 * ";;" form before either file dialog sees them, and askYesNo is message with Yes and No.
 */
#include "platform/qt_prompts.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QMessageBox::Icon boxIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    // None, and any value outside the enum, gives a box without an icon.
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton boxButton(Prompts::Button button)
{
    switch (button) {
    case Prompts::Button::Ok:
        return QMessageBox::Ok;
    case Prompts::Button::Cancel:
        return QMessageBox::Cancel;
    case Prompts::Button::Yes:
        return QMessageBox::Yes;
    case Prompts::Button::No:
        return QMessageBox::No;
    }
    // Reached only for a value outside the enum, which then shows as Ok.
    return QMessageBox::Ok;
}

} // namespace

QString QtFileFilter(const QString &filter)
{
    if (!filter.contains(u'|'))
        return filter;
    // Strips a parenthesised part at the end of a description, so "Texto (*.txt)" becomes "Texto"
    // and the patterns are not shown twice.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Patterns may be parted by ';', ',' or blanks: "*.txt;*.log" becomes "*.txt *.log".
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    QStringList parts = filter.split(u'|');
    QStringList result;
    // A description left without patterns (a trailing '|') is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts.at(i + 1).split(separators, Qt::SkipEmptyParts);
        // A pair whose pattern part holds only separators or blanks is dropped as well.
        if (patterns.isEmpty())
            continue;
        QString label = parts.at(i);
        label.remove(trailingPatterns);
        label = label.trimmed();
        const QString list = patterns.join(u' ');
        // A description that is empty after stripping leaves just the patterns.
        result.append(label.isEmpty() ? list : label + QStringLiteral(" (") + list + u')');
    }
    return result.join(QStringLiteral(";;"));
}

Prompts::Button QtPrompts::message(const QString &text, const QString &caption, Icon icon,
                                   const QList<Button> &buttons)
{
    // An empty list would leave the box without buttons and nothing for first() and last(), so it
    // becomes a single Ok.
    const QList<Button> shown = buttons.isEmpty() ? QList<Button>{Button::Ok} : buttons;
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, m_parent);
    QList<QAbstractButton *> widgets;
    for (Button b : shown)
        widgets.append(box.addButton(boxButton(b)));
    // Enter presses the first button given and Esc the last, so Esc reports the last button, as
    // Prompts promises for closing.
    box.setDefaultButton(qobject_cast<QPushButton *>(widgets.first()));
    box.setEscapeButton(widgets.last());
    box.exec();
    const qsizetype pressed = widgets.indexOf(box.clickedButton());
    // When the box closed without one of these buttons, indexOf gives -1 and the last button is
    // reported.
    return pressed < 0 ? shown.last() : shown.at(pressed);
}

void QtPrompts::notice(const QString &text, const QString &caption, Icon icon)
{
    // A child of the window, so it goes with the window if still open then.
    auto *box = new QMessageBox(boxIcon(icon), caption, text, QMessageBox::Ok, m_parent);
    // Deleted when the user closes it, so nothing needs to keep the pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // show() returns at once; the caller goes on while the box stays open.
    box->show();
}

bool QtPrompts::askYesNo(const QString &text, const QString &caption, Icon icon)
{
    return message(text, caption, icon, {Button::Yes, Button::No}) == Button::Yes;
}

std::optional<QString> QtPrompts::input(const QString &caption, const QString &prompt,
                                        const QString &initialText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, initialText, &ok);
    // Cancel clears ok; an accepted empty text still comes back as an empty string, not as
    // nothing.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtPrompts::openFile(const QString &filter, const QString &startFolder,
                                           const QString &caption)
{
    const QString path =
        QFileDialog::getOpenFileName(m_parent, caption, startFolder, QtFileFilter(filter));
    // Qt's file dialogs give an empty path on cancel, so an empty path is read as cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompts::saveFile(const QString &filter, const QString &startFolder,
                                           const QString &caption)
{
    const QString path =
        QFileDialog::getSaveFileName(m_parent, caption, startFolder, QtFileFilter(filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
