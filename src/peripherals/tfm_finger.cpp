/*
 * Shows a picture fixed at FingerImage's width and height, with a label covering the whole dialog;
 * m_image starts blank because the constructor calls clearImage.
 */
#include "peripherals/tfm_finger.h"

#include "peripherals/finger_image.h"

#include <QLabel>
#include <QPixmap>

TfmFinger::TfmFinger(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmFinger"));
    setWindowTitle(QStringLiteral("Finger"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(FingerImage::kWidth, FingerImage::kHeight);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(0, 0, FingerImage::kWidth, FingerImage::kHeight);
    clearImage();
}

void TfmFinger::clearImage()
{
    m_image = FingerImage::blank();
    refresh();
}

void TfmFinger::drawImage(const QByteArray &data)
{
    // Draws onto the current image instead of replacing it; refresh then copies the whole image
    // into a new pixmap for the label.
    FingerImage::draw(m_image, data);
    refresh();
}

void TfmFinger::refresh()
{
    m_picture->setPixmap(QPixmap::fromImage(m_image));
}
