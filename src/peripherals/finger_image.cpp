#include "peripherals/finger_image.h"

#include <QImage>

namespace FingerImage {

namespace {
constexpr int kLeadBytes = 4;
constexpr int kTrailBytes = 2;
// A row is drawn when its pixels are there, even if its two trailing bytes are not.
constexpr int kNeededBytes = kLeadBytes + kPixels + 1;
} // namespace

QImage blank()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int draw(QImage &image, const QByteArray &data)
{
    int painted = 0;
    qsizetype pos = 0;
    for (int y = kRows - 1; y >= 0 && data.size() - pos >= kNeededBytes; --y) {
        pos += kLeadBytes;
        for (int x = 1; x <= kPixels; ++x) {
            const int grey = 255 - quint8(data.at(pos++));
            if (image.valid(x, y))
                image.setPixel(x, y, qRgb(grey, grey, grey));
        }
        pos += kTrailBytes;
        ++painted;
    }
    return painted;
}

} // namespace FingerImage
