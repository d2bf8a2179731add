#include "peripherals/picture_file.h"

#include "peripherals/jpeg_picture.h"

#include <QtEndian>

namespace PictureFile {

namespace {

// The pixels a BMP's information header claims (width at byte 18, height at
// byte 22, both little-endian and signed, a negative height meaning top-down);
// 0 when the data are too short to say.
qint64 bitmapPixels(const QByteArray &data)
{
    constexpr qsizetype kWidthAt = 18;
    constexpr qsizetype kHeightAt = 22;
    if (data.size() < kHeightAt + 4)
        return 0;
    const qint64 width = qFromLittleEndian<qint32>(data.constData() + kWidthAt);
    const qint64 height = qFromLittleEndian<qint32>(data.constData() + kHeightAt);
    return qAbs(width) * qAbs(height);
}

} // namespace

Picture decode(const QByteArray &data, QSize fit)
{
    Picture picture;
    if (JpegPicture::looksLikeJpeg(data)) {
        picture.image = JpegPicture::decode(data, fit, &picture.error);
        return picture;
    }
    // The header is read first: a few bytes may claim gigabytes of pixels.
    if (bitmapPixels(data) > kMaxBitmapPixels) {
        picture.error = JpegPicture::kUnsupportedSize;
        return picture;
    }
    picture.image = QImage::fromData(data, "BMP");
    picture.bitmap = !picture.image.isNull();
    return picture;
}

} // namespace PictureFile
