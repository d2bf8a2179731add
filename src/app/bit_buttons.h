#pragma once
// The window's bit-buttons: the buttons that the server enables at the first
// accepted terminal and disables when it stops. Panels mark theirs when they
// build them.

class QAbstractButton;
class QWidget;

void markBitButton(QAbstractButton *button);
// Every marked button under root except BtIniciar and BtSair.
void setBitButtonsEnabled(QWidget *root, bool enabled);
