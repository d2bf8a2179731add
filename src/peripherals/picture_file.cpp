#include "peripherals/picture_file.h"

#include "peripherals/jpeg_picture.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureFile {

Picture decode(const QByteArray &data, QSize fit)
{
    Picture picture;
    if (JpegPicture::looksLikeJpeg(data)) {
        picture.image = JpegPicture::decode(data, fit, &picture.error);
        return picture;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // The header is read first: a few bytes may claim gigabytes of pixels.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxBitmapPixels) {
        picture.error = JpegPicture::kUnsupportedSize;
        return picture;
    }
    picture.image = reader.read();
    picture.bitmap = !picture.image.isNull();
    return picture;
}

} // namespace PictureFile
