#pragma once
// JPEG pictures decoded for their preview through libjpeg, with the library's
// errors turned into a message instead of ending the program.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace JpegPicture {

// Whether the data start like a JPEG file (FF D8 FF).
[[nodiscard]] bool looksLikeJpeg(const QByteArray &data);

// The decoded picture in RGB, or a null image with the reason in *error.
[[nodiscard]] QImage decode(const QByteArray &data, QString *error = nullptr);

} // namespace JpegPicture
