#include "app/server_panel.h"

#include "app/bit_buttons.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kPortLength = 5;
constexpr int kRowHeight = 15;
constexpr int kColumnWidths[] = {20, 100, 95, 95, 30};

QAction *popupItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

ServerPanel ServerPanel::build(QWidget *parent)
{
    ServerPanel p;
    p.widget = new QWidget(parent);
    p.widget->setObjectName(QStringLiteral("pnServidor"));

    auto *portLabel = new QLabel(QStringLiteral("Porta"), p.widget);
    p.VPorta = new QLineEdit(QStringLiteral("1001"), p.widget);
    p.VPorta->setObjectName(QStringLiteral("VPorta"));
    p.VPorta->setMaxLength(kPortLength);
    p.VPorta->setFixedWidth(60);
    p.BtIniciar = new QPushButton(QStringLiteral("Iniciar"), p.widget);
    p.BtIniciar->setObjectName(QStringLiteral("BtIniciar"));
    markBitButton(p.BtIniciar);
    p.BtSair = new QPushButton(QStringLiteral("Sair"), p.widget);
    p.BtSair->setObjectName(QStringLiteral("BtSair"));
    markBitButton(p.BtSair);

    p.sgStatus = new QTableView(p.widget);
    p.sgStatus->setObjectName(QStringLiteral("sgStatus"));
    p.sgStatus->setToolTip(QStringLiteral("[ IP \\ MAC \\ PING \\ OnConect ]"));
    p.sgStatus->horizontalHeader()->hide();
    p.sgStatus->verticalHeader()->hide();
    p.sgStatus->verticalHeader()->setDefaultSectionSize(kRowHeight);
    p.sgStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    p.sgStatus->setSelectionBehavior(QAbstractItemView::SelectItems);
    p.sgStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.sgStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    p.sgStatus->setFixedHeight(100);
    // A small face, so that a bold MAC fits its 95-pixel column.
    QFont gridFont = p.sgStatus->font();
    gridFont.setPixelSize(11);
    p.sgStatus->setFont(gridFont);

    p.PopupMenu4 = new QMenu(p.sgStatus);
    p.PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    p.Disconect1 = popupItem(p.PopupMenu4, "Disconect1", QStringLiteral("Reset Conexão Term"));
    p.ResetTimeout1 = popupItem(p.PopupMenu4, "ResetTimeout1", QStringLiteral("Reset TM Term"));
    p.ResetGrid1 = popupItem(p.PopupMenu4, "ResetGrid1", QStringLiteral("Reset Grid"));
    p.StatusAtivo1 = popupItem(p.PopupMenu4, "StatusAtivo1", QStringLiteral("Status Ativo"));
    p.StatusAtivo1->setCheckable(true);
    p.StatusAtivo1->setChecked(true);

    p.mmDados = new QPlainTextEdit(p.widget);
    p.mmDados->setObjectName(QStringLiteral("mmDados"));
    p.mmDados->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    p.mmDados->setFont(fixed);

    auto *top = new QHBoxLayout;
    top->addWidget(portLabel);
    top->addWidget(p.VPorta);
    top->addWidget(p.BtIniciar);
    top->addWidget(p.BtSair);
    top->addStretch();
    auto *layout = new QVBoxLayout(p.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(p.sgStatus);
    layout->addWidget(p.mmDados, 1);
    return p;
}

void ServerPanel::setGridColumnWidths() const
{
    int column = 0;
    for (int width : kColumnWidths)
        sgStatus->setColumnWidth(column++, width);
}
