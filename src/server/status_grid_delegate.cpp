/*
 * Paints status grid cells: a cell whose model gives a background is filled and written by hand in
 * the model's colours and bold flag. Every other cell is drawn by the default delegate, and in the
 * selected row's marker column the arrow pixmap is laid over the text. The pixmap is built once,
 * when the delegate is made.
 */
#include "server/status_grid_delegate.h"

#include "server/status_grid_model.h"

#include <QPainter>
#include <QPolygon>

namespace {
constexpr int kMarkerIndent = 4;
// Wide enough to cover the rest of column 0, so the "  ." under it is hidden.
constexpr int kMarkerWidth = 16;
constexpr int kMarkerHeight = 13;
} // namespace

QPixmap SelectionMarker()
{
    QPixmap pixmap(kMarkerWidth, kMarkerHeight);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // A right-pointing arrow head, like a row indicator.
    painter.drawPolygon(QPolygon(
        {QPoint(3, 1), QPoint(kMarkerWidth - 4, kMarkerHeight / 2), QPoint(3, kMarkerHeight - 1)}));
    return pixmap;
}

StatusGridDelegate::StatusGridDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_marker(SelectionMarker())
{
}

void StatusGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QVariant background = index.data(Qt::BackgroundRole);
    // In the model only the MAC column returns a background; painting by hand keeps the model's
    // red, yellow or white instead of the style's own selection look.
    if (background.isValid()) {
        painter->save();
        painter->fillRect(option.rect, background.value<QColor>());
        QFont font = option.font;
        font.setBold(index.data(StatusGridModel::BoldRole).toBool());
        painter->setFont(font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    // Drawn after the default paint so the arrow covers the "  ." text underneath.
    if (index.column() == StatusGridModel::Marker &&
        index.data(StatusGridModel::SelectedRole).toBool())
        painter->drawPixmap(option.rect.left() + kMarkerIndent, option.rect.top(), m_marker);
}
