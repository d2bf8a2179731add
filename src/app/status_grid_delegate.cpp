/*
 * Paints the status grid's cells. A non-empty MAC cell is drawn entirely here, with colours and
 * weight chosen from ClassifyMac against the held vendor prefixes. Every other cell goes to the
 * standard delegate, and the marker column gets a pixmap drawn over it when its text is the
 * model's marker text. The pixmap is made once, in the constructor.
 */
#include "app/status_grid_delegate.h"

#include "network/classify_mac.h"
#include "server/status_grid_model.h"

#include <QPainter>
#include <QPolygon>

namespace {
constexpr int kMarkerIndent = 4;
// Wide enough to cover the rest of column 0, so the "  ." under it is hidden.
constexpr int kMarkerWidth = 16;
constexpr int kMarkerHeight = 13;
} // namespace

MacCellStyle MacCellStyleFor(int macClass)
{
    switch (macClass) {
    case kMacBlank:
        return {QColor(Qt::yellow), QColor(Qt::black), true};
    case kMacInRange:
        return {QColor(Qt::white), QColor(Qt::black), false};
    default:
        // Any class other than blank or in range lands here, so an unexpected class value also
        // gets the red style.
        return {QColor(Qt::red), QColor(Qt::white), true};
    }
}

QPixmap SelectionMarker()
{
    QPixmap pixmap(kMarkerWidth, kMarkerHeight);
    // A white ground, so the pixmap covers the cell's text beneath it instead of letting it show
    // through.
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

StatusGridDelegate::StatusGridDelegate(VendorPrefixes prefixes, QObject *parent)
    : QStyledItemDelegate(parent), m_prefixes(std::move(prefixes)), m_marker(SelectionMarker())
{
}

void StatusGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // The base paint is never called for this cell, so the style's selection highlight and focus
    // frame are not drawn in it.
    if (index.column() == StatusGridModel::Mac && !text.isEmpty()) {
        const MacCellStyle style = MacCellStyleFor(ClassifyMac(text, m_prefixes));
        // save and restore keep the font and pen changes from carrying over to later cells drawn
        // with the same painter.
        painter->save();
        painter->fillRect(option.rect, style.background);
        QFont font = option.font;
        font.setBold(style.bold);
        painter->setFont(font);
        painter->setPen(style.text);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, text);
        painter->restore();
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    // Drawn after the base paint so the arrow lies over the cell's own text; its top edge sits on
    // the cell's top, indented kMarkerIndent pixels.
    if (index.column() == StatusGridModel::Marker && text == StatusGridModel::kMarkerText)
        painter->drawPixmap(option.rect.left() + kMarkerIndent, option.rect.top(), m_marker);
}
