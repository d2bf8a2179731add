#pragma once
// The fingerprint image a reader sends: rows of 158 bytes (4 unused, 152 grey
// levels, 2 unused), the first row at the bottom, painted as 255 - grey.

#include <QByteArray>

class QImage;

namespace FingerImage {

inline constexpr int kWidth = 154; // the image the window holds
inline constexpr int kHeight = 202;
inline constexpr int kRows = 200;
inline constexpr int kRowBytes = 158;
inline constexpr int kPixels = 152;

// A blank (white) image of the window's size.
[[nodiscard]] QImage blank();

// Paints complete rows of the data from row 199 upwards into pixels x = 1..152;
// returns the number of rows painted. Data short of a row ends the drawing.
int draw(QImage &image, const QByteArray &data);

} // namespace FingerImage
