#pragma once
// The main window's tab "Grafico": text layout, inverse video, cursor, and the
// picture sent to a graphic display, with the view the test sees it through.

#include "peripherals/graphic_view.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

struct GraphicPanel
{
    QWidget *tsGrafico = nullptr;
    QPushButton *btn4x16 = nullptr;
    QPushButton *btn8x20 = nullptr;
    QPushButton *btnInverte = nullptr;
    QCheckBox *cbCursorOnOff = nullptr;
    QPushButton *btnBMP = nullptr;
    QPushButton *btnEnviar = nullptr;
    QCheckBox *cbImgInvert = nullptr;
    QLabel *Image1 = nullptr;

    static GraphicPanel build(QTabWidget *pages);
};

class MainGraphicView final : public GraphicView
{
public:
    explicit MainGraphicView(GraphicPanel panel) : m_p(panel) {}

    [[nodiscard]] QString inverteCaption() const override;
    void setInverteCaption(const QString &caption) override;
    [[nodiscard]] bool imgInvertTicked() const override;
    void setPicture(const QImage &picture) override;

private:
    GraphicPanel m_p;
};
