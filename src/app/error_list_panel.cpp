/*
 * Builds the error-list panel and the memo's pop-up menu. Its two small widgets turn a left click
 * and the Esc and Delete keys into signals. Each build() parents its widgets so Qt owns them and
 * returns their pointers in a struct. It also ties the custom context-menu request to popping the
 * menu up at the cursor. The panel starts hidden, and the caller connects the actions and signals.
 */
#include "app/error_list_panel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// The panel keeps this width whatever its list holds.
constexpr int kPanelWidth = 175;

QAction *popupItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

void ClickableLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left button released inside the label counts, so pressing and dragging off it cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ErrorListWidget::keyPressEvent(QKeyEvent *event)
{
    // Esc and Delete are taken from the list and reported instead, never reaching QListWidget's
    // own handling. Every other key goes to it.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Delete) {
        emit keyPressed(event->key());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

ErrorListPanel ErrorListPanel::build(QWidget *parent)
{
    ErrorListPanel p;
    p.pnLogErro = new QWidget(parent);
    p.pnLogErro->setObjectName(QStringLiteral("pnLogErro"));
    p.pnLogErro->setFixedWidth(kPanelWidth);
    p.lbCiclo = new ClickableLabel(QStringLiteral("Iniciar ciclo"), p.pnLogErro);
    p.lbCiclo->setObjectName(QStringLiteral("lbCiclo"));
    p.lbCiclo->setCursor(Qt::PointingHandCursor);
    p.edCodValido = new QLineEdit(p.pnLogErro);
    p.edCodValido->setObjectName(QStringLiteral("edCodValido"));
    p.lbErro = new ErrorListWidget(p.pnLogErro);
    p.lbErro->setObjectName(QStringLiteral("lbErro"));
    p.lbErro->setContextMenuPolicy(Qt::CustomContextMenu);

    p.PopupMenu3 = new QMenu(p.lbErro);
    p.PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    p.Limpar2 = popupItem(p.PopupMenu3, "Limpar2", QStringLiteral("Limpar"));
    p.SalvarLog1 = popupItem(p.PopupMenu3, "SalvarLog1", QStringLiteral("Salvar Log"));
    // The menu is the connection's context, so the connection ends when the menu is destroyed. The
    // list's viewport maps the point because a scroll area reports it in viewport coordinates.
    QObject::connect(p.lbErro, &QWidget::customContextMenuRequested, p.PopupMenu3,
                     [menu = p.PopupMenu3, list = p.lbErro](const QPoint &pos) {
                         menu->popup(list->viewport()->mapToGlobal(pos));
                     });

    auto *layout = new QVBoxLayout(p.pnLogErro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.lbCiclo);
    layout->addWidget(p.edCodValido);
    // Stretch 1 gives the list all the height left after the label and the edit.
    layout->addWidget(p.lbErro, 1);
    p.pnLogErro->hide();
    return p;
}

MemoPopup MemoPopup::build(QWidget *memo)
{
    MemoPopup p;
    p.PopupMenu1 = new QMenu(memo);
    p.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    p.SalvarLogcsv1 = popupItem(p.PopupMenu1, "SalvarLogcsv1", QStringLiteral("Salvar Log.csv"));
    p.Limpar1 = popupItem(p.PopupMenu1, "Limpar1", QStringLiteral("Limpar"));
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        memo, &QWidget::customContextMenuRequested, p.PopupMenu1,
        [menu = p.PopupMenu1, memo](const QPoint &pos) { menu->popup(memo->mapToGlobal(pos)); });
    return p;
}
