// Picture files for the graphic display: JPEGs decoded no larger than the
// preview needs, and headers that claim absurd sizes refused before any
// memory is spent on them.

#include "peripherals/jpeg_picture.h"
#include "peripherals/picture_file.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Size the decoder is asked to fit. JPEGs shrink by the largest of a half, a quarter or an eighth
// that keeps both sides at least this size: 1600×1200 gives 200×150, while 200×1000 stays whole
// because halving makes it 100 wide.
const QSize kPreview(128, 64);

QByteArray encoded(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// A small JPEG whose frame header claims another size: the few hundred bytes
// a file needs to make a decoder allocate for millions of pixels.
QByteArray jpegClaiming(QSize claimed)
{
    QByteArray bytes = encoded({16, 8}, "JPG");
    // Finds the baseline frame marker; in the JPEG frame header the height sits 5 bytes after it
    // and the width 7, both big-endian.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GE(frame, 0);
    qToBigEndian<quint16>(quint16(claimed.height()), bytes.data() + frame + 5);
    qToBigEndian<quint16>(quint16(claimed.width()), bytes.data() + frame + 7);
    return bytes;
}

QByteArray bitmapClaiming(QSize claimed)
{
    QByteArray bytes = encoded({16, 8}, "BMP");
    // In the BMP info header the width is at offset 18 and the height at 22, little-endian signed.
    qToLittleEndian<qint32>(claimed.width(), bytes.data() + 18);
    qToLittleEndian<qint32>(claimed.height(), bytes.data() + 22);
    return bytes;
}

struct DecodeCase
{
    const char *name;
    QByteArray data;
    QSize decoded; // invalid: refused
    bool bitmap;
    QString error;
};

class PictureDecoding : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(PictureDecoding, GivesThePreviewSizeOrTheReason)
{
    const DecodeCase &c = GetParam();
    const PictureFile::Picture picture = PictureFile::decode(c.data, kPreview);
    EXPECT_EQ(picture.image.isNull(), !c.decoded.isValid());
    if (!picture.image.isNull()) {
        EXPECT_EQ(picture.image.size(), c.decoded);
    }
    EXPECT_EQ(picture.bitmap, c.bitmap);
    EXPECT_EQ(picture.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureDecoding,
    ::testing::Values(
        DecodeCase{"smallJpegAtItsOwnSize", encoded({64, 32}, "JPG"), {64, 32}, false, {}},
        DecodeCase{"jpegAtTwiceThePreview", encoded({256, 128}, "JPG"), {128, 64}, false, {}},
        DecodeCase{"largeJpegByAnEighth", encoded({1600, 1200}, "JPG"), {200, 150}, false, {}},
        DecodeCase{
            "tallJpegKeepsItsNarrowSide", encoded({200, 1000}, "JPG"), {200, 1000}, false, {}},
        DecodeCase{
            "headerOf16000SquareByAnEighth", jpegClaiming({16000, 16000}), {2000, 2000}, false, {}},
        DecodeCase{"headerBeyondTheLimit",
                   jpegClaiming({20000, 100}),
                   {},
                   false,
                   JpegPicture::kUnsupportedSize},
        DecodeCase{"bitmap", encoded({128, 64}, "BMP"), {128, 64}, true, {}},
        DecodeCase{"bitmapHeaderOf30000Square",
                   bitmapClaiming({30000, 30000}),
                   {},
                   false,
                   JpegPicture::kUnsupportedSize},
        DecodeCase{"notAPicture", "BM not really a bitmap", {}, false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JpegPicture, BrokenDataGivesTheLibrarysReason)
{
    QString error;
    const QByteArray cut = encoded({64, 32}, "JPG").left(20);
    // A JPEG cut to 20 bytes gives a null image and fills the error text.
    EXPECT_TRUE(JpegPicture::decode(cut, kPreview, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
