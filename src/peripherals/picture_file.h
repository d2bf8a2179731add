#pragma once
// A picture file chosen for the graphic display, read from its bytes: a BMP,
// which can be sent, or a JPEG, which is only previewed. Either is refused
// with a reason when its header claims a size no memory should be spent on.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace PictureFile {

// Pixels a bitmap may claim (8192 x 8192); a 128 x 64 display needs far less.
inline constexpr qint64 kMaxBitmapPixels = qint64(8192) * 8192;

struct Picture
{
    QImage image;        // null when the file could not be read
    bool bitmap = false; // a BMP, whose pixels may be sent to the display
    QString error;       // why a refused picture was refused; empty otherwise
};

// fit: the size the picture is shown at; a JPEG is decoded no larger than needed.
[[nodiscard]] Picture decode(const QByteArray &data, QSize fit);

} // namespace PictureFile
