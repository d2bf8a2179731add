#pragma once
// What the graphic display test needs of the main window's tab "Grafico":
// the caption that carries the inverse state, the "BMP Invertida" box and the
// picture box Image1.

#include <QString>

class QImage;

class GraphicView
{
public:
    virtual ~GraphicView() = default;

    [[nodiscard]] virtual QString inverteCaption() const = 0; // btnInverte
    virtual void setInverteCaption(const QString &caption) = 0;
    [[nodiscard]] virtual bool imgInvertTicked() const = 0; // cbImgInvert
    // Image1, shown stretched into its 128 x 64 box; a null image empties it.
    virtual void setPicture(const QImage &picture) = 0;
};
