/*
 * Tags buttons with a dynamic property and later enables or disables every tagged descendant of a
 * root. BtIniciar and BtSair are skipped by object name even when tagged.
 */
#include "app/bit_buttons.h"

#include <QAbstractButton>
#include <QWidget>

namespace {
constexpr const char *kProperty = "varneloBitButton";
} // namespace

void markBitButton(QAbstractButton *button)
{
    button->setProperty(kProperty, true);
}

void setBitButtonsEnabled(QWidget *root, bool enabled)
{
    const auto buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (!button->property(kProperty).toBool())
            continue;
        const QString name = button->objectName();
        if (name == QLatin1String("BtIniciar") || name == QLatin1String("BtSair"))
            continue;
        button->setEnabled(enabled);
    }
}
