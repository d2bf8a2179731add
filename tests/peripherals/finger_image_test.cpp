#include "peripherals/finger_image.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// A reply of rows rows; row r (0 = first sent) has grey r in every pixel and
// marker bytes in its unused places.
QByteArray reply(int rows)
{
    QByteArray data;
    for (int r = 0; r < rows; ++r) {
        data.append("\xAA\xAA\xAA\xAA", 4);
        data.append(QByteArray(FingerImage::kPixels, char(r)));
        data.append("\xBB\xBB", 2);
    }
    return data;
}

int grey(const QImage &image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

TEST(FingerImage, FullReplyFillsFromTheBottomUp)
{
    QImage image = FingerImage::blank();
    ASSERT_EQ(image.size(), QSize(154, 202));
    EXPECT_EQ(FingerImage::draw(image, reply(200)), 200);
    EXPECT_EQ(grey(image, 1, 199), 255); // first row sent, grey 0
    EXPECT_EQ(grey(image, 152, 199), 255);
    EXPECT_EQ(grey(image, 1, 0), 255 - 199); // last row sent
    EXPECT_EQ(grey(image, 76, 100), 255 - 99);
    EXPECT_EQ(grey(image, 0, 100), 255); // column 0 and 153 are not painted
    EXPECT_EQ(grey(image, 153, 100), 255);
    EXPECT_EQ(grey(image, 10, 200), 255); // nor the rows below
}

TEST(FingerImage, ShortReplyLeavesTheTopRowsUnpainted)
{
    QImage image = FingerImage::blank();
    QByteArray data = reply(30);
    data.append(QByteArray(100, '\x50')); // part of a row: not drawn
    EXPECT_EQ(FingerImage::draw(image, data), 30);
    EXPECT_EQ(grey(image, 5, 170), 255 - 29);
    EXPECT_EQ(grey(image, 5, 169), 255);
}

TEST(FingerImage, RowWithoutItsTrailingBytesIsStillDrawn)
{
    QImage image = FingerImage::blank();
    QByteArray data = reply(1).left(157);
    data[4] = char(200);
    EXPECT_EQ(FingerImage::draw(image, data), 1);
    EXPECT_EQ(grey(image, 1, 199), 55);
    EXPECT_EQ(FingerImage::draw(image, reply(1).left(156)), 0);
}

TEST(FingerImage, LongerReplyStopsAtTheTopRow)
{
    QImage image = FingerImage::blank();
    EXPECT_EQ(FingerImage::draw(image, reply(250)), 200);
}

} // namespace
