/*
 * Builds the peripheral test panel's widget tree and returns it as a PeripheralPanel of raw
 * pointers for other code to wire up. build creates the container, the Display group, the editable
 * command combo with its pop-up menu, three check boxes and a tab widget holding the output
 * buttons page, then stacks them vertically. Every widget and action gets an object name through
 * named, and each is parented to the container or to one of its children. The helpers fill the
 * struct's fields in place, so buildConsoleMenu needs cbComando set first and outputsPage needs
 * PageControl1 set first.
 */
#include "app/peripheral_panel.h"

#include "app/bit_buttons.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// Sets the Qt object name from a Latin-1 literal and returns the same pointer, so a widget can be
// created and named in one expression.
template <typename T> T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// Every button made here is marked and then disabled, so nothing in this file ever enables one.
QPushButton *bitButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = named(new QPushButton(caption, parent), name);
    markBitButton(button);
    button->setEnabled(false);
    return button;
}

// The tooltip falls back to the caption when no hint is given: "ESC" shows "ESC", while Chr1 shows
// its own hint text.
QAction *item(QMenu *menu, const char *name, const QString &caption, const QString &hint = {})
{
    QAction *action = named(menu->addAction(caption), name);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    return action;
}

// PopupMenu2 is a child of cbComando, so this must run after cbComando exists. setToolTipsVisible
// is needed because QMenu hides action tooltips by default.
void buildConsoleMenu(PeripheralPanel &p)
{
    p.PopupMenu2 = named(new QMenu(p.cbComando), "PopupMenu2");
    p.PopupMenu2->setToolTipsVisible(true);
    QMenu *list = named(p.PopupMenu2->addMenu(QStringLiteral("Arquivo de Comandos")), "Lista1");
    p.Abrir1 = item(list, "Abrir1", QStringLiteral("Abrir"));
    p.Carregar1 = item(list, "Carregar1", QStringLiteral("Atualizar"));
    p.ExcluirLista1 = item(list, "ExcluirLista1", QStringLiteral("Excluir "));
    p.LimparLista1 = item(p.PopupMenu2, "LimparLista1", QStringLiteral("Limpar Lista"));
    p.SalvarLista1 = item(p.PopupMenu2, "SalvarLista1", QStringLiteral("Salvar Lista"));
    p.PopupMenu2->addSeparator();
    p.Chr1 = item(p.PopupMenu2, "Chr1", QStringLiteral("CHAR(#)"),
                  QStringLiteral("Char último caracter."));
    p.CHAR21 = item(p.PopupMenu2, "CHAR21", QStringLiteral("CHAR(##)"),
                    QStringLiteral("Char dos 2 últimos caracteres."));
    p.ESC1 = item(p.PopupMenu2, "ESC1", QStringLiteral("ESC"));
    p.Cr1 = item(p.PopupMenu2, "Cr1", QStringLiteral("Cr"));
    p.CrLf1 = item(p.PopupMenu2, "CrLf1", QStringLiteral("CrLf"));
    p.ESCHESCH1 = item(p.PopupMenu2, "ESCHESCH1", QStringLiteral("ESC[H ESC[J - Limpa Display"));
    p.ESCLCHLC1 = item(p.PopupMenu2, "ESCLCHLC1", QStringLiteral("ESC[LL;CCH - Pos.Cursor "));
    // The print port submenu's five items are kept only in portItems, in this order, rather than
    // as separate fields.
    QMenu *ports =
        named(p.PopupMenu2->addMenu(QStringLiteral("Seleciona Porta Impressão")), "ESC241");
    p.portItems = {
        item(ports, "ESC24hSerial11", QStringLiteral("ESC[?24h - Serial 1")),
        item(ports, "ESC24rSerial01", QStringLiteral("ESC[?24r - Serial 0")),
        item(ports, "ESC24lParalela1", QStringLiteral("ESC[?24l - Paralela")),
        item(ports, "ESC24cAcionamento1", QStringLiteral("ESC[?24c - Acionamento")),
        item(ports, "ESC24Outros1", QStringLiteral("ESC[?24  - Outros")),
    };
    p.ESC4i1 = item(p.PopupMenu2, "ESC4i1", QStringLiteral("ESC[4i - Desabilita Porta"));
    p.ESC5i1 = item(p.PopupMenu2, "ESC5i1", QStringLiteral("ESC[5i - Habilita Porta"));
}

// The page is parented to PageControl1, so build must create the tab widget before calling this.
QWidget *outputsPage(PeripheralPanel &p)
{
    auto *page = named(new QWidget(p.PageControl1), "tsAcionamento");
    p.btVermelho = bitButton(page, "btVermelho", QStringLiteral("Vermelho"));
    p.btVerde = bitButton(page, "btVerde", QStringLiteral("Verde"));
    p.btAmarelo = bitButton(page, "btAmarelo", QStringLiteral("Amarelo"));
    p.btLilas = bitButton(page, "btLilas", QStringLiteral("Lilas"));
    p.btAcende = bitButton(page, "btAcende", QStringLiteral("Acende"));
    p.btApaga = bitButton(page, "btApaga", QStringLiteral("Apaga"));
    p.btApaga->setToolTip(QStringLiteral("#15"));
    auto *grid = new QGridLayout(page);
    int index = 0;
    // Places the six buttons in a three-column grid: index / 3 is the row and index % 3 the
    // column. For example, btLilas at index 3 lands at row 1, column 0, and btApaga at index 5 at
    // row 1, column 2.
    for (QPushButton *button :
         {p.btVermelho, p.btVerde, p.btAmarelo, p.btLilas, p.btAcende, p.btApaga}) {
        grid->addWidget(button, index / 3, index % 3);
        ++index;
    }
    return page;
}

} // namespace

// The struct is returned by value, but its pointers all refer to widgets under p.widget, so copies
// of the struct share the same widgets.
PeripheralPanel PeripheralPanel::build(QWidget *parent)
{
    PeripheralPanel p;
    p.widget = named(new QWidget(parent), "pnPerifericos");

    p.gbDisplay = named(new QGroupBox(QStringLiteral("Display"), p.widget), "gbDisplay");
    p.BtEnvia = bitButton(p.gbDisplay, "BtEnvia", QStringLiteral("Enviar"));
    p.btLimpaDisplay = bitButton(p.gbDisplay, "btLimpaDisplay", QStringLiteral("Limpar Display"));
    p.cbTimerDisplay =
        named(new QCheckBox(QStringLiteral("Teste Display"), p.gbDisplay), "cbTimerDisplay");
    auto *display = new QHBoxLayout(p.gbDisplay);
    display->addWidget(p.BtEnvia);
    display->addWidget(p.btLimpaDisplay);
    display->addWidget(p.cbTimerDisplay);
    display->addStretch();

    p.Label2 = named(new QLabel(QStringLiteral("Comando VT100"), p.widget), "Label2");
    p.cbComando = named(new QComboBox(p.widget), "cbComando");
    p.cbComando->setEditable(true);
    // The history is kept by the console: Enter must not add items by itself.
    p.cbComando->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer, typing in the box does not auto-fill from the history items.
    p.cbComando->setCompleter(nullptr);
    // CustomContextMenu makes a right-click emit customContextMenuRequested instead of showing the
    // line edit's standard menu.
    p.cbComando->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A pasted graphic or print command can be far longer than a line edit's
    // default 32767 characters; it must never be cut silently.
    p.cbComando->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    buildConsoleMenu(p);

    p.cbCOM0 = named(new QCheckBox(QStringLiteral("Seleciona Porta COM 0"), p.widget), "cbCOM0");
    p.cbKit = named(new QCheckBox(QStringLiteral("Kit Acionamento"), p.widget), "cbKit");
    p.cbTimerSerial =
        named(new QCheckBox(QStringLiteral("Teste Serial"), p.widget), "cbTimerSerial");

    // Must come before outputsPage, which parents its page to PageControl1.
    p.PageControl1 = named(new QTabWidget(p.widget), "PageControl1");
    p.PageControl1->addTab(outputsPage(p), QStringLiteral("Acionamento"));

    // These two row layouts have no parent yet; they are adopted by the vertical layout when added
    // to it below.
    auto *console = new QHBoxLayout;
    console->addWidget(p.Label2);
    console->addWidget(p.cbComando, 1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(p.cbCOM0);
    boxes->addWidget(p.cbKit);
    boxes->addWidget(p.cbTimerSerial);
    boxes->addStretch();
    auto *layout = new QVBoxLayout(p.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.gbDisplay);
    layout->addLayout(console);
    layout->addLayout(boxes);
    layout->addWidget(p.PageControl1);
    return p;
}
