// The display-image builder over pictures of any size, format and content.

#include "fuzz_input.h"
#include "peripherals/display_image.h"

#include <QImage>
#include <algorithm>
#include <iterator>

namespace {

// Covers 1-bit, palette, 32-bit, 24-bit and grayscale layouts; the third option byte modulo six
// picks one.
constexpr QImage::Format kFormats[] = {QImage::Format_Mono,   QImage::Format_Indexed8,
                                       QImage::Format_RGB32,  QImage::Format_ARGB32,
                                       QImage::Format_RGB888, QImage::Format_Grayscale8};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    // The added 1 keeps a zero byte, or a used-up input, from making an empty picture, so sizes
    // run 1..200 by 1..120.
    const int width = 1 + input.byte() % 200;
    const int height = 1 + input.byte() % 120;
    const QImage::Format format = kFormats[input.byte() % std::size(kFormats)];
    const bool inverted = input.byte() & 1;
    QImage picture(width, height, format);
    // A new Indexed8 image has no color table; 256 entries give every copied byte a color.
    if (format == QImage::Format_Indexed8)
        picture.setColorCount(256);
    picture.fill(0);
    const QByteArray pixels = input.rest();
    // Copies only as many bytes as the image holds, padding included, so short input leaves zeros
    // and long input is cut off.
    const qsizetype count = qMin(pixels.size(), qsizetype(picture.sizeInBytes()));
    std::copy_n(pixels.constData(), count, picture.bits());
    const QByteArray display = DisplayImage::fromImage(picture, inverted);
    FuzzCheck(display.size() == DisplayImage::kBytes, "display image of the wrong size");
    // x runs -1, 42, 85, … while it is at most kWidth, so a point left of the display is probed,
    // with y = -1 % 70 = -1.
    for (int x = -1; x <= DisplayImage::kWidth; x += 43)
        (void)DisplayImage::pixel(display, x, x % 70);
    return 0;
}
