// The fingerprint image text a reader sends, painted into the window's image.

#include "fuzz_input.h"
#include "peripherals/finger_image.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QImage image = FingerImage::blank();
    const int rows = FingerImage::draw(image, FuzzBytes(data, size));
    FuzzCheck(rows >= 0 && rows <= FingerImage::kRows, "row count out of range");
    FuzzCheck(image.width() == FingerImage::kWidth && image.height() == FingerImage::kHeight,
              "image changed size");
    return 0;
}
