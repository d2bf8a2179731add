#pragma once
// JPEG pictures decoded for their preview through libjpeg, no larger than the
// preview needs, with the library's errors and absurd sizes turned into a
// message instead of ending the program.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace JpegPicture {

// Sides a JPEG header may claim; beyond them the file is refused unread.
inline constexpr int kMaxSide = 16384;

inline const QString kUnsupportedSize = QStringLiteral("Tamanho de imagem não suportado");
inline const QString kOutOfMemory = QStringLiteral("Memória insuficiente para a imagem");

// Whether the data start like a JPEG file (FF D8 FF).
[[nodiscard]] bool looksLikeJpeg(const QByteArray &data);

// The decoded picture in RGB, or a null image with the reason in *error. A
// picture at least twice as large as fit on both sides is decoded scaled down
// by libjpeg (by 1/2, 1/4 or 1/8) to the smallest size still covering fit, so
// a huge photograph never needs its full size in memory.
[[nodiscard]] QImage decode(const QByteArray &data, QSize fit, QString *error = nullptr);

} // namespace JpegPicture
