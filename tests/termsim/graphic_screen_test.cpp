/*
 * Checks GraphicScreen, which gathers a display image written in pieces and then shows it as a
 * QImage, as plain PBM text, or as a file. A 128 by 64 test picture is turned into display bytes
 * by DisplayImage::fromImage and fed in, so every check compares against that same encoding. The
 * file also checks that SimOptions takes a --picture-dir folder and documents it.
 */
#include "graphic_screen.h"
#include "peripherals/display_image.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray diagonal()
{
    // A white picture with one black dot per row at x = 2y, from (0,0) to (126,63).
    QImage picture(128, 64, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int i = 0; i < 64; ++i)
        picture.setPixel(i * 2, i, qRgb(0, 0, 0));
    return DisplayImage::fromImage(picture, false);
}

TEST(GraphicScreen, PictureArrivesInPieces)
{
    GraphicScreen screen;
    const QByteArray image = diagonal();
    // write reports false until a whole image has arrived, and the first 1000 bytes are not
    // enough.
    EXPECT_FALSE(screen.write(image.left(1000)));
    EXPECT_FALSE(screen.hasImage());
    EXPECT_TRUE(screen.write(image.mid(1000)));
    EXPECT_EQ(screen.image(), image);
    EXPECT_EQ(screen.imagesReceived(), 1);
}

TEST(GraphicScreen, ShowsSetBitsAsBlackDots)
{
    GraphicScreen screen;
    screen.write(diagonal());
    const QImage shown = screen.toImage();
    // (10,5) lies on the diagonal since 2 * 5 = 10; (11,5) does not.
    EXPECT_EQ(shown.pixel(10, 5), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(11, 5), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(126, 63), qRgb(0, 0, 0));
    const QByteArray pbm = screen.pbm();
    // The plain PBM header "P1\n128 64\n" is ten characters, hence mid(10) below, and rows are
    // broken so that no line passes 70 characters.
    ASSERT_TRUE(pbm.startsWith("P1\n128 64\n"));
    for (const QByteArray &line : pbm.split('\n'))
        EXPECT_LE(line.size(), 70);
    QByteArray dots = pbm.mid(10);
    dots.replace(' ', "").replace('\n', "");
    ASSERT_EQ(dots.size(), 128 * 64);
    // Black is written as 1: row 0 has its dot at x 0, and row 63 has its dot at x 126.
    EXPECT_EQ(dots.left(128), QByteArray("1") + QByteArray(127, '0'));
    EXPECT_EQ(dots.mid(128 * 63).indexOf('1'), 126);
}

TEST(GraphicScreen, WritesPbmAndPngThatReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GraphicScreen screen;
    screen.write(diagonal());
    ASSERT_TRUE(screen.save(dir.filePath(QStringLiteral("a.png"))));
    ASSERT_TRUE(screen.save(dir.filePath(QStringLiteral("a.pbm"))));
    for (const char *name : {"a.png", "a.pbm"}) {
        // QImage picks each file's format when loading it back, and the loaded picture must encode
        // to the same display bytes.
        const QImage back(dir.filePath(QString::fromLatin1(name)));
        ASSERT_FALSE(back.isNull()) << name;
        EXPECT_EQ(DisplayImage::fromImage(back, false), diagonal()) << name;
    }
    QString error;
    // Saving into a folder that does not exist fails and fills the error.
    EXPECT_FALSE(screen.save(dir.filePath(QStringLiteral("missing/b.pbm")), &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

#include "sim_options.h"

namespace {

TEST(PictureDirOption, FolderReachesTheOptionsAndIsDocumented)
{
    const QStringList base{"varnelo-termsim", "--server", "127.0.0.1:1001"};
    EXPECT_EQ(SimOptions::parse(base + QStringList{"--picture-dir", "/tmp/pics"}).pictureDir,
              QStringLiteral("/tmp/pics"));
    EXPECT_TRUE(SimOptions::parse(base).pictureDir.isEmpty());
    // An empty value after = is an error that names the option.
    EXPECT_TRUE(SimOptions::parse(base + QStringList{"--picture-dir="})
                    .error.contains(QStringLiteral("--picture-dir needs a folder")));
    const QString help = SimOptions::helpText();
    for (const char *word : {"--picture-dir", "bio finger", "bio template N", "bio card 1|2"})
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
}

} // namespace
