#pragma once
// Drawing of the status grid: the selection marker in column 0 and the MAC
// column in the colours its model gives.

#include <QPixmap>
#include <QStyledItemDelegate>

// The image drawn over "  ." in the selected terminal's row.
[[nodiscard]] QPixmap SelectionMarker();

class StatusGridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit StatusGridDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QPixmap m_marker;
};
