#pragma once
// A label that never grows its layout for a long text: it shows as much as
// fits and ends it with "…", while text() keeps the whole of it.

#include <QLabel>

class ElidedLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
