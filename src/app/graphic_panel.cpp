/*
 * Builds the Grafico tab's buttons, boxes and picture on one page, lays them out in a grid and
 * adds the page to the tab widget. MainGraphicView then reads and sets the Inverte caption, the
 * image-inversion box and the picture through the same pointers.
 */
#include "app/graphic_panel.h"

#include "app/bit_buttons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The picture label's fixed size. setScaledContents stretches an image of any other size to fill
// it.
constexpr int kPictureWidth = 128;
constexpr int kPictureHeight = 64;

// Every button made here is handed to markBitButton and starts disabled.
QPushButton *bitButton(QWidget *parent, const char *name, const QString &caption,
                       const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    markBitButton(button);
    button->setEnabled(false);
    return button;
}

QCheckBox *box(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setToolTip(hint);
    return check;
}

} // namespace

GraphicPanel GraphicPanel::build(QTabWidget *pages)
{
    GraphicPanel p;
    p.tsGrafico = new QWidget(pages);
    p.tsGrafico->setObjectName(QStringLiteral("tsGrafico"));
    QWidget *page = p.tsGrafico;
    p.btn4x16 = bitButton(page, "btn4x16", QStringLiteral("4x16"), QStringLiteral("Display 4x16"));
    p.btn8x20 = bitButton(page, "btn8x20", QStringLiteral("8x20"), QStringLiteral("Display 8x20"));
    p.btnInverte = bitButton(page, "btnInverte", QStringLiteral("Inverte"),
                             QStringLiteral("Display invertido/Normal"));
    p.cbCursorOnOff =
        box(page, "cbCursorOnOff", QStringLiteral("Cursor Off"), QStringLiteral("Desliga Cursor"));
    p.btnBMP = bitButton(page, "btnBMP", QStringLiteral("BMP"), QStringLiteral("Abir arquivo BMP"));
    p.btnEnviar = bitButton(page, "btnEnviar", QStringLiteral("Enviar"),
                            QStringLiteral("Enviar arquivo BMP"));
    p.cbImgInvert = box(page, "cbImgInvert", QStringLiteral("BMP Invertida"),
                        QStringLiteral("Imagem invertida"));
    p.Image1 = new QLabel(page);
    p.Image1->setObjectName(QStringLiteral("Image1"));
    p.Image1->setFixedSize(kPictureWidth, kPictureHeight);
    p.Image1->setScaledContents(true);
    p.Image1->setFrameShape(QFrame::Box);

    auto *grid = new QGridLayout(page);
    grid->addWidget(p.btn4x16, 0, 0);
    grid->addWidget(p.btn8x20, 0, 1);
    grid->addWidget(p.btnInverte, 0, 2);
    grid->addWidget(p.cbCursorOnOff, 0, 3);
    grid->addWidget(p.btnBMP, 1, 0);
    grid->addWidget(p.btnEnviar, 1, 1);
    grid->addWidget(p.cbImgInvert, 1, 2);
    // The picture spans both rows in column 4, to the right of the two rows of controls.
    grid->addWidget(p.Image1, 0, 4, 2, 1);
    pages->addTab(page, QStringLiteral("Grafico"));
    return p;
}

QString MainGraphicView::inverteCaption() const
{
    // The caption is read back from the button itself, so it is whatever was last set on it.
    return m_p.btnInverte->text();
}

void MainGraphicView::setInverteCaption(const QString &caption)
{
    m_p.btnInverte->setText(caption);
}

bool MainGraphicView::imgInvertTicked() const
{
    return m_p.cbImgInvert->isChecked();
}

void MainGraphicView::setPicture(const QImage &picture)
{
    // A null image clears the label with an empty pixmap instead of being converted.
    m_p.Image1->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}
