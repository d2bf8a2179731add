/*
 * Tests the main window's graphic display panel. The layout, inverse and cursor controls each send
 * one fixed escape sequence. btnBMP and btnEnviar load a picture and send it to the selected
 * terminal as one frame: kHeader, 1024 image bytes, then kTrailer. The fixture picks files through
 * scripted open-file answers. It captures what Enviar sent by clicking btn4x16 afterwards and
 * keeping the bytes that come before btn4x16's command. The failure cases check that no picture, a
 * vanished or unloadable file, an oversized bitmap, a JPEG or an unconnected selection sends
 * nothing, and that the expected prompts were shown.
 */
#include "app/graphic_components.h"
#include "biometric_graphic_fixture.h"
#include "peripherals/graphic_display.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtEndian>

namespace {

const QByteArray kHeader = "\x1b[?24v\x1b[25m\x1b[5i\x1b[?24W1024";
const QByteArray kTrailer = "\x1b[4i";
// btn4x16's own command, used as the marker that ends a capture.
const QByteArray k4x16 = "\x1b[6m";

class GraphicDisplayTest : public BiometricGraphicWindowTest
{
protected:
    // A picture file of the given size, white but for the black pixels given.
    QString picture(const char *name, QSize size, QList<QPoint> black = {},
                    const char *format = "BMP")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (const QPoint &p : black)
            image.setPixel(p, qRgb(0, 0, 0));
        const QString path = folders.program + QString::fromLatin1(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // The answer is queued before the click, because the click shows the open-file prompt, which
    // takes the next queued answer.
    void choose(const QString &path)
    {
        prompts.fileAnswers.enqueue(path);
        named<QPushButton>("btnBMP")->click();
    }

    // What "Enviar" sent, up to the 4x16 command clicked after it.
    QByteArray enviar(LoopbackClient &terminal)
    {
        // btn4x16 is clicked only after Enviar, so every byte before its command came from Enviar.
        // An empty result means Enviar sent nothing.
        named<QPushButton>("btnEnviar")->click();
        return sentBefore(
            terminal, [this] { named<QPushButton>("btn4x16")->click(); }, k4x16);
    }
};

TEST_F(GraphicDisplayTest, LayoutInverseAndCursorCommands)
{
    auto terminal = connectFrom("127.0.0.5");
    auto *inverte = named<QPushButton>("btnInverte");
    // The steps run in order on one connection. Each step expects exactly its own bytes, and the
    // buffer is cleared afterwards. btnInverte switches its caption between Inverte and Normal;
    // the other controls leave the caption alone.
    const struct
    {
        const char *control;
        QByteArray sent;
        const char *caption; // of btnInverte afterwards
    } steps[] = {{"btn8x20", "\x1b[26m", "Inverte"},       {"btnInverte", "\x1b[7m", "Normal"},
                 {"btnInverte", "\x1b[27m", "Inverte"},    {"cbCursorOnOff", "\x1b[1m", "Inverte"},
                 {"cbCursorOnOff", "\x1b[21m", "Inverte"}, {"btn4x16", "\x1b[6m", "Inverte"}};
    for (const auto &step : steps) {
        named<QAbstractButton>(step.control)->click();
        ASSERT_TRUE(terminal->waitForData(step.sent)) << step.control;
        EXPECT_EQ(terminal->received(), step.sent) << step.control;
        EXPECT_EQ(inverte->text(), QString::fromLatin1(step.caption));
        terminal->clearReceived();
    }
}

TEST_F(GraphicDisplayTest, BitmapIsSentAsOneFrame)
{
    auto terminal = connectFrom("127.0.0.5");
    choose(picture("dots.bmp", {128, 64}, {{0, 0}, {127, 63}}));
    EXPECT_FALSE(named<QLabel>("Image1")->pixmap().isNull());
    ASSERT_FALSE(prompts.shown.isEmpty());
    EXPECT_EQ(prompts.shown.last().kind, ShownPrompt::Kind::OpenFile);
    EXPECT_EQ(prompts.shown.last().text, GraphicDisplay::kPictureFilter);
    EXPECT_EQ(prompts.shown.last().initialText, folders.program);

    // In a 128x64 picture, 8192 pixels / 8 = 1024 bytes. A pixel's byte is (y/8)*128 + x and its
    // bit is y%8. So black (0,0) is byte 0 bit 0 (0x01), and black (127,63) is byte 7*128+127 =
    // 1023 bit 7 (0x80).
    QByteArray image(1024, '\0');
    image[0] = '\x01';
    image[1023] = '\x80';
    EXPECT_EQ(enviar(*terminal).toHex(' '), (kHeader + image + kTrailer).toHex(' '));
}

TEST_F(GraphicDisplayTest, InvertedAndSmallPictures)
{
    auto terminal = connectFrom("127.0.0.5");
    choose(picture("white.bmp", {128, 64}));
    named<QCheckBox>("cbImgInvert")->click();
    // With cbImgInvert on, an all-white picture sets every bit: 1024 bytes of 0xff.
    EXPECT_EQ(enviar(*terminal), kHeader + QByteArray(1024, '\xff') + kTrailer);

    // Where a small picture has no pixels the display stays background.
    choose(picture("small.bmp", {8, 8}));
    // cbImgInvert is still on, so the white 8x8 picture's pixels are set bits. Its 8 columns fill
    // bytes 0 to 7 of the first 8-row band, and the rest of the display stays 0.
    QByteArray image(1024, '\0');
    for (int x = 0; x < 8; ++x)
        image[x] = '\xff';
    EXPECT_EQ(enviar(*terminal).toHex(' '), (kHeader + image + kTrailer).toHex(' '));
}

TEST_F(GraphicDisplayTest, NothingIsSentWithoutFileOrConnection)
{
    auto terminal = connectFrom("127.0.0.5");
    EXPECT_EQ(enviar(*terminal), QByteArray()); // no file chosen yet

    const QString path = picture("gone.bmp", {128, 64});
    choose(path);
    // The file is removed after it was chosen; with it gone, Enviar sends nothing.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(enviar(*terminal), QByteArray());

    choose(picture("kept.bmp", {128, 64}));
    // A cancelled dialog keeps the earlier choice, so a whole frame follows. That frame is a
    // 25-byte header, 1024 image bytes and a 4-byte trailer, 1053 bytes in all.
    prompts.fileAnswers.enqueue(std::nullopt); // the dialog cancelled keeps the choice
    named<QPushButton>("btnBMP")->click();
    EXPECT_EQ(enviar(*terminal).size(), 1053);

    // Enviar aimed at an address with no connection sends nothing. The selection is set back
    // before the capture so that btn4x16's marker still reaches this terminal.
    core->server().setSelectedTerminal(QStringLiteral("127.0.0.9"));
    named<QPushButton>("btnEnviar")->click();
    core->server().setSelectedTerminal(QStringLiteral("127.0.0.5"));
    EXPECT_EQ(sentBefore(
                  *terminal, [this] { named<QPushButton>("btn4x16")->click(); }, k4x16),
              QByteArray());
    // None of these failures showed a message box; every prompt was an open-file dialog.
    for (const ShownPrompt &shown : prompts.shown)
        EXPECT_EQ(shown.kind, ShownPrompt::Kind::OpenFile);
}

TEST_F(GraphicDisplayTest, JpegIsPreviewedButNotSent)
{
    auto terminal = connectFrom("127.0.0.5");
    const QString path = picture("photo.jpg", {64, 32}, {}, "JPG");
    choose(path);
    EXPECT_FALSE(named<QLabel>("Image1")->pixmap().isNull());
    // The JPEG is previewed at its own 64x32 size, yet Enviar refuses it.
    EXPECT_EQ(window->graphic().display().picture().size(), QSize(64, 32));
    EXPECT_EQ(enviar(*terminal), QByteArray());
    // Two prompts were shown: the open-file dialog, then the error message.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.last().kind, ShownPrompt::Kind::Message);
    EXPECT_EQ(prompts.shown.last().icon, Prompts::Icon::Error);
}

TEST_F(GraphicDisplayTest, PictureThatDoesNotLoadIsReportedAndNotSent)
{
    auto terminal = connectFrom("127.0.0.5");
    choose(picture("good.bmp", {128, 64}));
    const QString broken = folders.program + QStringLiteral("broken.bmp");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not really a bitmap");
    file.close();
    choose(broken);
    // Two open-file dialogs and the warning. The failed load clears the preview, and the earlier
    // good choice is not sent either.
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Não foi possível carregar arquivo"));
    EXPECT_EQ(prompts.shown.last().caption, QStringLiteral("Aviso"));
    EXPECT_EQ(prompts.shown.last().icon, Prompts::Icon::Warning);
    EXPECT_TRUE(named<QLabel>("Image1")->pixmap().isNull());
    EXPECT_EQ(enviar(*terminal), QByteArray());
}

TEST_F(GraphicDisplayTest, ABitmapClaimingAnAbsurdSizeIsRefusedWithTheReason)
{
    auto terminal = connectFrom("127.0.0.5");
    const QString path = picture("enorme.bmp", {16, 8});
    {
        // The header claims 30000 x 30000 pixels; the file stays a few hundred bytes.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Offsets 18 and 22 are the width and height fields of the BMP info header, each stored as
        // a little-endian 32-bit value.
        qToLittleEndian<qint32>(30000, bytes.data() + 18);
        qToLittleEndian<qint32>(30000, bytes.data() + 22);
        file.seek(0);
        file.write(bytes);
    }
    choose(path);
    // The reason follows the refusal text after a CR LF.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(
        prompts.shown.last().text,
        QStringLiteral("Não foi possível carregar arquivo:\r\nTamanho de imagem não suportado"));
    EXPECT_TRUE(named<QLabel>("Image1")->pixmap().isNull());
    EXPECT_EQ(enviar(*terminal), QByteArray());
}

} // namespace
