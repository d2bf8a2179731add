/*
 * Builds the biometric tab with its four reader buttons in one row, plus a separate monitoring
 * checkbox. It returns raw pointers to widgets whose lifetime belongs to their Qt parents.
 */
#include "app/biometric_panel.h"

#include "app/bit_buttons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Each button is marked as a bit-button and starts disabled. It stays unusable until
// setBitButtonsEnabled turns the marked buttons on.
QPushButton *bitButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    markBitButton(button);
    button->setEnabled(false);
    return button;
}

} // namespace

BiometricPanel BiometricPanel::build(QTabWidget *pages, QWidget *boxParent)
{
    BiometricPanel p;
    p.tsBiometrico = new QWidget(pages);
    p.tsBiometrico->setObjectName(QStringLiteral("tsBiometrico"));
    p.sbHabilitaBio = bitButton(p.tsBiometrico, "sbHabilitaBio", QStringLiteral("Habilita"));
    p.sbDesabilita = bitButton(p.tsBiometrico, "sbDesabilita", QStringLiteral("Desabilita"));
    p.sbReset = bitButton(p.tsBiometrico, "sbReset", QStringLiteral("Reset"));
    p.sbLer = bitButton(p.tsBiometrico, "sbLer", QStringLiteral("Ler"));
    auto *layout = new QHBoxLayout(p.tsBiometrico);
    for (QPushButton *button : {p.sbHabilitaBio, p.sbDesabilita, p.sbReset, p.sbLer})
        layout->addWidget(button);
    layout->addStretch();
    pages->addTab(p.tsBiometrico, QStringLiteral("Biometrico"));

    // The box goes into no layout here; boxParent only owns it until the caller places it.
    p.cbBiometrico = new QCheckBox(QStringLiteral("Biométrico"), boxParent);
    p.cbBiometrico->setObjectName(QStringLiteral("cbBiometrico"));
    return p;
}
