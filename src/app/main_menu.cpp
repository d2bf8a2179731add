/*
 * Builds the main window's menu bar with three top menus and records each action it makes in a
 * MainMenu value, so the window can connect the actions to handlers later. Three local helpers add
 * an item, a submenu or a top menu, and each helper gives what it adds an objectName, so every
 * menu and item can be looked up by name. The baud-rate items of the COM test submenu share one
 * exclusive action group, with 9600 ticked at the start. speedItem finds one of these items by its
 * caption.
 */
#include "app/main_menu.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// Adds an action with the given caption at the end of menu. checkable and checked default to
// false, so a plain command needs only three arguments. The objectName is read from name as
// Latin-1.
QAction *item(QMenu *menu, const char *name, const QString &caption, bool checkable = false,
              bool checked = false)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}

QMenu *submenu(QMenu *parent, const char *name, const QString &title)
{
    QMenu *menu = parent->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QMenu *topMenu(QMenuBar *bar, const char *name, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// The bar is created as a child of window, so the window owns it and every menu and action added
// under it. The speed group is also parented to window. MainMenu holds only plain pointers, so
// returning it by value copies pointers, not widgets.
MainMenu MainMenu::build(QWidget *window)
{
    MainMenu m;
    m.bar = new QMenuBar(window);
    m.bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = topMenu(m.bar, "Arquivo1", QStringLiteral("&Arquivo"));
    m.Diretrio1 = item(file, "Diretrio1", QStringLiteral("Explorar"));
    m.GerenciadorDispositivo1 = item(file, "GerenciadorDispositivo1", QStringLiteral("Gerenciar"));
    m.Pelmora1 = item(file, "Pelmora1", QStringLiteral("Pelmora"));
    m.Relatorio1 = item(file, "Relatorio1", QStringLiteral("Relatório"));
    m.Sair1 = item(file, "Sair1", QStringLiteral("Sair"));

    QMenu *tools = topMenu(m.bar, "Ferramentas1", QStringLiteral("&Ferramentas"));
    m.UDPConfig1 = item(tools, "UDPConfig1", QStringLiteral("UDP Config"));
    m.UDPConfig1->setShortcut(Qt::Key_F10);
    m.TCPConfig1 = item(tools, "TCPConfig1", QStringLiteral("TCP Config"));
    m.TCPConfig1->setShortcut(Qt::Key_F11);
    m.ConfigTerm1 = item(tools, "ConfigTerm1", QStringLiteral("Term Config"));
    m.ConfigTerm1->setShortcut(Qt::Key_F12);
    m.NetInfo1 = item(tools, "NetInfo1", QStringLiteral("Net Info"));
    m.ConfiguraoemLote1 =
        item(tools, "ConfiguraoemLote1", QStringLiteral("Configuração em Lote"));

    QMenu *config = topMenu(m.bar, "Configurao1", QStringLiteral("&Configuração"));
    // Echo1, Parar1, EnviaCr1 and ControledeFluxo1 start ticked. ConectaAuto1, EnviaESC1 and
    // DesativarAutoTeste1 are checkable but start unticked.
    m.Echo1 = item(config, "Echo1", QStringLiteral("Display Echo"), true, true);
    m.Echo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    m.ConectaAuto1 = item(config, "ConectaAuto1", QStringLiteral("Conecta Auto"), true);
    m.Parar1 = item(config, "Parar1", QStringLiteral("Status Ativo"), true, true);
    m.NRetry = item(config, "NRetry", QStringLiteral("N° Retry"));
    QMenu *timer = submenu(config, "Timer1", QStringLiteral("Timer"));
    m.PedidoStatus1 = item(timer, "PedidoStatus1", QStringLiteral("Pedido Status"));
    m.TestePerifrico1 = item(timer, "TestePerifrico1", QStringLiteral("Teste Periférico"));
    m.EnviaCr1 = item(config, "EnviaCr1", QStringLiteral("Envia CrLf"), true, true);
    m.EnviaESC1 = item(config, "EnviaESC1", QStringLiteral("Envia ESC"), true, false);
    m.ControledeFluxo1 =
        item(config, "ControledeFluxo1", QStringLiteral("Controle de Fluxo"), true, true);
    QMenu *com = submenu(config, "COMTeste1", QStringLiteral("COM - Teste"));
    // This disabled item serves as a heading inside the submenu. It is not stored in MainMenu and
    // is not put in the speed group.
    QAction *heading = item(com, "VelocidadeBaud1", QStringLiteral("Velocidade Baud"));
    heading->setEnabled(false);
    // The group is exclusive, so ticking one speed unticks the one that was ticked before. At most
    // one speed is ticked at any time.
    m.speedGroup = new QActionGroup(window);
    m.speedGroup->setExclusive(true);
    // Each speed gets the objectName "N" plus its digits (for example "N9600") and the digits as
    // its caption. Only 9600 starts ticked. speeds keeps the items in this list's order, fastest
    // first.
    for (const char *speed : {"115200", "57600", "38400", "19200", "9600", "4800", "2400"}) {
        QAction *action = item(com, (QByteArray("N") + speed).constData(),
                               QString::fromLatin1(speed), true, QByteArray(speed) == "9600");
        m.speedGroup->addAction(action);
        m.speeds.append(action);
    }
    m.DesativarAutoTeste1 =
        item(config, "DesativarAutoTeste1", QStringLiteral("Auto-Teste WiFi"), true);
    return m;
}

// Compares each item's caption with the decimal text of baudRate and returns the first match.
// While scanning, it remembers the 9600 item and returns that one when no caption matches. For
// example, 19200 gives N19200 and 300 gives N9600. The result is null only when speeds is empty or
// has no 9600 item, as in a default-constructed MainMenu.
QAction *MainMenu::speedItem(int baudRate) const
{
    QAction *fallback = nullptr;
    for (QAction *action : speeds) {
        if (action->text() == QString::number(baudRate))
            return action;
        if (action->text() == QLatin1String("9600"))
            fallback = action;
    }
    return fallback;
}
