#pragma once
// The main window's biometric controls: the tab "Biometrico" with the four
// reader buttons, and the box cbBiometrico that switches to monitoring mode.

class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;

struct BiometricPanel
{
    QWidget *tsBiometrico = nullptr;
    QPushButton *sbHabilitaBio = nullptr;
    QPushButton *sbDesabilita = nullptr;
    QPushButton *sbReset = nullptr;
    QPushButton *sbLer = nullptr;
    QCheckBox *cbBiometrico = nullptr;

    // The tab goes into pages; the box is made under boxParent for the caller to place.
    static BiometricPanel build(QTabWidget *pages, QWidget *boxParent);
};
