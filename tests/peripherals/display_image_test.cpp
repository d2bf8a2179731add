/*
 * Tests DisplayImage::fromImage, which packs a picture into the 1024-byte bitmap of a 128 by 64
 * display. The bitmap is eight bands of eight rows, with 128 bytes per band, one per column; bit n
 * of a byte holds row 8*band+n. A pixel that is not white sets its bit, inversion flips bits
 * inside the picture, and positions outside it or beyond 128 by 64 stay 0. DisplayImage::pixel
 * reads bits back, and the framed command adds 29 bytes.
 */
#include "peripherals/commands.h"
#include "peripherals/display_image.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage picture(int width, int height, QRgb fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

struct ImageCase
{
    const char *name;
    int width;
    int height;
    QRgb fill;
    QList<QPoint> black; // pixels painted black
    bool inverted;
    QList<std::pair<int, quint8>> bytes; // offsets that are not zero, with their values
    quint8 others;                       // every other byte
};

void PrintTo(const ImageCase &c, std::ostream *os)
{
    *os << c.name;
}

class DisplayImageTest : public ::testing::TestWithParam<ImageCase>
{
};

// Expected bytes start from others in every position and then take the listed offsets, so every
// byte is checked.
TEST_P(DisplayImageTest, BandsColumnsAndBits)
{
    const ImageCase &c = GetParam();
    QImage image = picture(c.width, c.height, c.fill);
    for (const QPoint &p : c.black)
        image.setPixel(p, kBlack);
    const QByteArray bytes = DisplayImage::fromImage(image, c.inverted);
    ASSERT_EQ(bytes.size(), 1024);
    QByteArray expected(1024, char(c.others));
    for (const auto &[offset, value] : c.bytes)
        expected[offset] = char(value);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

// The bottom-right pixel (127,63) lies in band 7 at offset 7*128+127 = 1023, bit 7, giving 0x80.
// (5,9) and (5,15) are bits 1 and 7 of offset 128+5 = 133, giving 0x82. In the cropped case,
// (200,80) falls outside the display and vanishes. A black 10 by 3 picture sets rows 0 to 2,
// giving 0x07, in its ten columns.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DisplayImageTest,
    ::testing::Values(
        ImageCase{"allWhite", 128, 64, kWhite, {}, false, {}, 0x00},
        ImageCase{"allWhiteInverted", 128, 64, kWhite, {}, true, {}, 0xFF},
        ImageCase{"allBlackInverted", 128, 64, kBlack, {}, true, {}, 0x00},
        ImageCase{"topLeftPixel", 128, 64, kWhite, {{0, 0}}, false, {{0, 0x01}}, 0x00},
        ImageCase{"bottomRightPixel", 128, 64, kWhite, {{127, 63}}, false, {{1023, 0x80}}, 0x00},
        // Row 9 is bit 1 of band 1; column 5 is its sixth byte.
        ImageCase{"secondBand", 128, 64, kWhite, {{5, 9}, {5, 15}}, false, {{133, 0x82}}, 0x00},
        ImageCase{"largerPictureCropped",
                  300,
                  100,
                  kWhite,
                  {{200, 80}, {127, 0}},
                  false,
                  {{127, 0x01}},
                  0x00},
        // Outside a small picture the display is background, also inverted.
        ImageCase{"smallPicture",
                  10,
                  3,
                  kBlack,
                  {},
                  false,
                  [] {
                      QList<std::pair<int, quint8>> b;
                      for (int x = 0; x < 10; ++x)
                          b.append({x, 0x07});
                      return b;
                  }(),
                  0x00},
        ImageCase{"smallPictureInverted",
                  8,
                  8,
                  kWhite,
                  {},
                  true,
                  [] {
                      QList<std::pair<int, quint8>> b;
                      for (int x = 0; x < 8; ++x)
                          b.append({x, 0xFF});
                      return b;
                  }(),
                  0x00}),
    [](const auto &info) { return std::string(info.param.name); });

// Even one step away from white, 254 in blue, sets the bit, as does grey.
TEST(DisplayImage, AnyColourOtherThanTheBackgroundIsSet)
{
    QImage image = picture(128, 64, kWhite);
    image.setPixel(1, 0, qRgb(255, 255, 254));
    image.setPixel(2, 0, qRgb(128, 128, 128));
    const QByteArray bytes = DisplayImage::fromImage(image, false);
    EXPECT_EQ(quint8(bytes[0]), 0);
    EXPECT_EQ(quint8(bytes[1]), 1);
    EXPECT_EQ(quint8(bytes[2]), 1);
}

// (70,33) is bit 1 at offset 4*128+70 = 582. Columns or rows off the display, and a buffer too
// short to hold the offset, read as unset.
TEST(DisplayImage, PixelReadsBackWhatWasSetAndNothingOutside)
{
    QImage image = picture(128, 64, kWhite);
    image.setPixel(70, 33, kBlack);
    const QByteArray bytes = DisplayImage::fromImage(image, false);
    EXPECT_TRUE(DisplayImage::pixel(bytes, 70, 33));
    EXPECT_FALSE(DisplayImage::pixel(bytes, 70, 32));
    EXPECT_FALSE(DisplayImage::pixel(bytes, 128, 0));
    EXPECT_FALSE(DisplayImage::pixel(bytes, 0, -1));
    EXPECT_FALSE(DisplayImage::pixel(bytes.left(10), 70, 33));
}

// 1053 is the 25-byte header, 1024 image bytes and the 4-byte trailer. An inverted white picture
// fills the image with 0xFF.
TEST(DisplayImage, FrameIs1053BytesWithHeaderAndTrailer)
{
    const QByteArray image = DisplayImage::fromImage(picture(128, 64, kWhite), true);
    const QByteArray frame = Commands::graphicImage(image);
    ASSERT_EQ(frame.size(), 1053);
    EXPECT_EQ(
        frame.left(25).toHex(' '),
        QByteArray("1b 5b 3f 32 34 76 1b 5b 32 35 6d 1b 5b 35 69 1b 5b 3f 32 34 57 31 30 32 34"));
    EXPECT_EQ(frame.mid(25, 1024), QByteArray(1024, char(0xFF)));
    EXPECT_EQ(frame.right(4).toHex(' '), QByteArray("1b 5b 34 69"));
}

} // namespace
