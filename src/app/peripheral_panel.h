#pragma once
// The peripheral test controls of the main window: the "Display" group
// (Enviar, Limpar Display, Teste Display), the command console cbComando with
// its pop-up menu PopupMenu2, the port and periodic boxes (Seleciona Porta
// COM 0, Kit Acionamento, Teste Serial) and the tab pages PageControl1 with
// the output buttons of "Acionamento".

#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

struct PeripheralPanel
{
    QWidget *widget = nullptr;

    QGroupBox *gbDisplay = nullptr;
    QPushButton *BtEnvia = nullptr;
    QPushButton *btLimpaDisplay = nullptr;
    QCheckBox *cbTimerDisplay = nullptr;

    QLabel *Label2 = nullptr;
    QComboBox *cbComando = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Abrir1 = nullptr;
    QAction *Carregar1 = nullptr;
    QAction *ExcluirLista1 = nullptr;
    QAction *LimparLista1 = nullptr;
    QAction *SalvarLista1 = nullptr;
    QAction *Chr1 = nullptr;
    QAction *CHAR21 = nullptr;
    QAction *ESC1 = nullptr;
    QAction *Cr1 = nullptr;
    QAction *CrLf1 = nullptr;
    QAction *ESCHESCH1 = nullptr;
    QAction *ESCLCHLC1 = nullptr;
    QList<QAction *> portItems; // the five items of "Seleciona Porta Impressão"
    QAction *ESC4i1 = nullptr;
    QAction *ESC5i1 = nullptr;

    QCheckBox *cbCOM0 = nullptr;
    QCheckBox *cbKit = nullptr;
    QCheckBox *cbTimerSerial = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QPushButton *btVermelho = nullptr;
    QPushButton *btVerde = nullptr;
    QPushButton *btAmarelo = nullptr;
    QPushButton *btLilas = nullptr;
    QPushButton *btAcende = nullptr;
    QPushButton *btApaga = nullptr;

    // The test buttons are bit-buttons: disabled until the first terminal is accepted.
    static PeripheralPanel build(QWidget *parent);
};
