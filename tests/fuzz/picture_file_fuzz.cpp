// A picture file a technician opens for the graphic display (BMP or JPEG),
// loaded as the display test loads it and turned into the display's bytes.

#include "fuzz_input.h"
#include "peripherals/display_image.h"
#include "peripherals/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PictureFile::Picture picture = PictureFile::decode(
        FuzzBytes(data, size), QSize(DisplayImage::kWidth, DisplayImage::kHeight));
    FuzzCheck(picture.image.isNull() || picture.error.isEmpty(), "a picture with an error");
    FuzzCheck(!picture.bitmap || !picture.image.isNull(), "a bitmap without pixels");
    if (picture.bitmap)
        FuzzCheck(DisplayImage::fromImage(picture.image, false).size() == DisplayImage::kBytes,
                  "display image of the wrong size");
    return 0;
}
