#pragma once
// Drawing of the status grid: the selection marker in column 0 and the MAC
// column coloured by how the MAC relates to the maker's ranges.

#include "network/vendor_prefixes.h"

#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>

struct MacCellStyle
{
    QColor background;
    QColor text;
    bool bold = false;
};

// Red with white bold text for foreign or unknown MACs, yellow with black bold
// text for a prefix followed by zeros, white with black text inside the range.
[[nodiscard]] MacCellStyle MacCellStyleFor(int macClass);

// The image drawn over "  ." in the selected terminal's row.
[[nodiscard]] QPixmap SelectionMarker();

class StatusGridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit StatusGridDelegate(VendorPrefixes prefixes, QObject *parent = nullptr);

    void setPrefixes(VendorPrefixes prefixes) { m_prefixes = std::move(prefixes); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    VendorPrefixes m_prefixes;
    QPixmap m_marker;
};
