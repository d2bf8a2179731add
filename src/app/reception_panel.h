#pragma once
// The reception controls under the memo: "Recebe Dados" (cbRecebe) shows what
// terminals send, "Dados em Hexa/Dec" (cbHexa) shows it byte by byte, and the
// terminator field edTerminador (with its label lbFinalizador) turns on the
// code-reading check.

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

struct ReceptionPanel
{
    QWidget *widget = nullptr;
    QCheckBox *cbRecebe = nullptr;
    QLabel *lbFinalizador = nullptr;
    QLineEdit *edTerminador = nullptr;
    QCheckBox *cbHexa = nullptr;

    static ReceptionPanel build(QWidget *parent);
};
