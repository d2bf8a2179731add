#pragma once
// The serial loop-back test's controls; edPortaCom holds the digit of the PC's
// COM port ("COM" + digit), kept in the settings.

class QLineEdit;
class QWidget;

struct SerialPanel
{
    QLineEdit *edPortaCom = nullptr;

    static SerialPanel build(QWidget *parent);
};
