#pragma once
// The controls of the serial loop-back, printer and scale tests: "Teste
// Serial " with its CTS label and "Teste Serial sem eco", the print buttons
// with the copies field, "Imprime LTP via Terminal" and "Balança".

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

struct PeripheralTestsPanel
{
    QWidget *widget = nullptr;

    QCheckBox *cbTesteSerial = nullptr;
    QLabel *lbStatusCts = nullptr;
    QCheckBox *cbTesteSerialSemEcho = nullptr;

    QPushButton *btCarrega = nullptr;
    QPushButton *btImpPar = nullptr;
    QPushButton *btImpSer = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *edCopia = nullptr;
    QCheckBox *cbImprimeP = nullptr;

    QCheckBox *cbBalanca = nullptr;

    static PeripheralTestsPanel build(QWidget *parent);
};
