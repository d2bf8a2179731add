#include "peripherals/display_image.h"

#include <QImage>
#include <algorithm>

namespace DisplayImage {

// Packs a picture into the display's column-byte layout and reads single pixels back from it.
QByteArray fromImage(const QImage &image, bool inverted)
{
    QByteArray bytes(kBytes, '\0');
    const QRgb background = inverted ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    const int width = std::min(image.width(), kWidth);
    const int height = std::min(image.height(), kHeight);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha is not a colour: a pixel counts by its RGB alone.
            if ((image.pixel(x, y) & RGB_MASK) == (background & RGB_MASK))
                continue;
            // Pixel (5, 10) lies in band 1, so it sets bit 2 of byte 1 * 128 + 5 = 133.
            char &byte = bytes[(y / 8) * kWidth + x];
            byte = char(quint8(byte) | (1u << (y % 8)));
        }
    }
    return bytes;
}

bool pixel(const QByteArray &image, int x, int y)
{
    // A buffer shorter than 1024 bytes reads as all clear rather than being indexed.
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight || image.size() < kBytes)
        return false;
    return (quint8(image[(y / 8) * kWidth + x]) >> (y % 8)) & 1u;
}

} // namespace DisplayImage
