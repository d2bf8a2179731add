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
#include <algorithm>
#include <iterator>

namespace {

constexpr int kPortLength = 5;
constexpr int kRowHeight = 15;
constexpr int kMinimumGridHeight = 100;
constexpr int kColumnWidths[] = {20, 100, 95, 95, 30};
constexpr int kCellPadding = 8;
// The widest text each column holds; a column is never narrower than its
// sample in the grid's face (larger fonts, 200 %), nor than its set width.
const char *const kColumnSamples[] = {"", "255.255.255.255", "MAC.DESC0000", "TM[2000]:00:000",
                                      "000"};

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
    // Column titles above the rows (not rows themselves); the technician can
    // widen a column whose text is cut by dragging its edge.
    p.sgStatus->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    p.sgStatus->horizontalHeader()->setHighlightSections(false);
    p.sgStatus->verticalHeader()->hide();
    p.sgStatus->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Tab leaves the grid for the next control instead of walking its cells.
    p.sgStatus->setTabKeyNavigation(false);
    p.sgStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    p.sgStatus->setSelectionBehavior(QAbstractItemView::SelectItems);
    p.sgStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.sgStatus->setContextMenuPolicy(Qt::CustomContextMenu);
    // Room for five rows at least; the grid grows with the window.
    p.sgStatus->setMinimumHeight(kMinimumGridHeight);
    p.sgStatus->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A small face, so that a bold MAC fits its 95-pixel column.
    QFont gridFont = p.sgStatus->font();
    gridFont.setPixelSize(11);
    p.sgStatus->setFont(gridFont);
    p.sgStatus->verticalHeader()->setMinimumSectionSize(0);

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
    // The program writes a line for every connection and closes it again at
    // the disconnection; an undo history of those edits would keep every one
    // of them for as long as the window is open.
    p.mmDados->setUndoRedoEnabled(false);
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
    layout->addWidget(p.sgStatus, 1);
    layout->addWidget(p.mmDados, 1);
    return p;
}

void ServerPanel::setGridColumnWidths() const
{
    QFont bold = sgStatus->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QFontMetrics headerMetrics = sgStatus->horizontalHeader()->fontMetrics();
    for (int column = 0; column < int(std::size(kColumnWidths)); ++column) {
        const QString title = sgStatus->model()
                                  ? sgStatus->model()->headerData(column, Qt::Horizontal).toString()
                                  : QString();
        const int needed =
            std::max(metrics.horizontalAdvance(QString::fromLatin1(kColumnSamples[column])),
                     headerMetrics.horizontalAdvance(title));
        sgStatus->setColumnWidth(column, std::max(kColumnWidths[column], needed + kCellPadding));
    }
}
