#pragma once
// The main window's menu bar MainMenu1: every item with its caption, shortcut,
// check mark and objectName. The window connects the items to their handlers.

#include <QList>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

struct MainMenu
{
    QMenuBar *bar = nullptr; // MainMenu1

    // "Arquivo"
    QAction *Diretrio1 = nullptr;
    QAction *GerenciadorDispositivo1 = nullptr;
    QAction *Pelmora1 = nullptr;
    QAction *Relatorio1 = nullptr;
    QAction *Sair1 = nullptr;
    // "Ferramentas"
    QAction *UDPConfig1 = nullptr;
    QAction *TCPConfig1 = nullptr;
    QAction *ConfigTerm1 = nullptr;
    QAction *NetInfo1 = nullptr;
    QAction *ConfiguraoemLote1 = nullptr;
    // "Configuração"
    QAction *Echo1 = nullptr;
    QAction *ConectaAuto1 = nullptr;
    QAction *Parar1 = nullptr;
    QAction *NRetry = nullptr;
    QAction *PedidoStatus1 = nullptr;
    QAction *TestePerifrico1 = nullptr;
    QAction *EnviaCr1 = nullptr;
    QAction *EnviaESC1 = nullptr;
    QAction *ControledeFluxo1 = nullptr;
    QActionGroup *speedGroup = nullptr;
    QList<QAction *> speeds; // N115200 ... N2400, in menu order
    QAction *DesativarAutoTeste1 = nullptr;

    // The speed item whose caption is the given speed (N9600 for any other).
    [[nodiscard]] QAction *speedItem(int baudRate) const;

    static MainMenu build(QWidget *window);
};
