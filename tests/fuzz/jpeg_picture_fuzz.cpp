// A JPEG picture a technician opens for the graphic display's preview.

#include "fuzz_input.h"
#include "peripherals/jpeg_picture.h"

#include <QImage>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    (void)JpegPicture::looksLikeJpeg(bytes);
    QString error;
    const QImage picture = JpegPicture::decode(bytes, QSize(128, 64), &error);
    FuzzCheck(!picture.isNull() || !error.isEmpty(), "a failed decode gave no reason");
    // Nothing beyond the size limit is ever decoded.
    FuzzCheck(picture.width() <= JpegPicture::kMaxSide && picture.height() <= JpegPicture::kMaxSide,
              "a picture beyond the size limit");
    return 0;
}
