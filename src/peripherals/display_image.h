#pragma once
// The 1024-byte image a graphic display (128 x 64) takes: 8 bands of 8 rows,
// each band 128 column bytes, bit 0 the band's top row; made from a picture.

#include <QByteArray>

class QImage;

namespace DisplayImage {

inline constexpr int kWidth = 128;
inline constexpr int kHeight = 64;
inline constexpr int kBands = kHeight / 8;
inline constexpr int kBytes = kWidth * kBands; // 1024

// A pixel is set when its colour differs from the background in any way: white,
// or black when the picture is inverted. Only the picture's top-left 128 x 64
// pixels are read; where a smaller picture has no pixel the display stays
// background, so a small logo sends only its own dots.
[[nodiscard]] QByteArray fromImage(const QImage &image, bool inverted);

// Whether the display pixel (x, y) is set in a 1024-byte image; false outside it.
[[nodiscard]] bool pixel(const QByteArray &image, int x, int y);

} // namespace DisplayImage
