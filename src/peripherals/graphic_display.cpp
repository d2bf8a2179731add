/*
 * Drives the graphic display tests of the selected terminal. The layout, inverse and cursor
 * buttons each send one command. btnBMPClick loads a picture into m_picture and m_bitmap, and
 * btnEnviarClick converts that picture to the display image and writes it in one go. The two share
 * the picture state: btnEnviarClick sends only what the last btnBMPClick loaded, and only when
 * that load was a bitmap.
 */
#include "peripherals/graphic_display.h"

#include "peripherals/commands.h"
#include "peripherals/display_image.h"
#include "peripherals/graphic_view.h"
#include "peripherals/picture_file.h"
#include "platform/prompts.h"
#include "server/terminal_server.h"

#include <QFile>
#include "platform/terminal_connection.h"

const QString GraphicDisplay::kInverte = QStringLiteral("Inverte");
const QString GraphicDisplay::kNormal = QStringLiteral("Normal");
const QString GraphicDisplay::kPictureFilter =
    QStringLiteral("Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg|JPEG Image File "
                   "(*.jpeg)|*.jpeg");
const QString GraphicDisplay::kLoadFailure = QStringLiteral("Não foi possível carregar arquivo");
const QString GraphicDisplay::kNotABitmap =
    QStringLiteral("Imagem JPEG não pode ser enviada ao display: use um arquivo BMP.");

namespace {
// Bitmaps larger than this are not pictures for a 128 x 64 display.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
} // namespace

GraphicDisplay::GraphicDisplay(Parts parts)
    : m_server(parts.server), m_view(parts.view), m_prompts(parts.prompts),
      m_programFolder(std::move(parts.programFolder))
{
}

void GraphicDisplay::send(const QByteArray &command)
{
    m_server.SendToTerminal(m_server.SelectedTerminal(), command);
}

void GraphicDisplay::btn4x16Click()
{
    send(Commands::displayModel4x16());
}

void GraphicDisplay::btn8x20Click()
{
    send(Commands::displayModel8x20());
}

void GraphicDisplay::btnInverteClick()
{
    // The button caption is the only record of the inverse state. While it reads "Inverte", a
    // click turns inverse video on and relabels the button "Normal"; the next click does the
    // reverse.
    const bool inverting = m_view.inverteCaption() == kInverte;
    send(Commands::inverseVideo(inverting));
    m_view.setInverteCaption(inverting ? kNormal : kInverte);
}

void GraphicDisplay::cbCursorOnOffClick(bool ticked)
{
    send(Commands::cursorOff(ticked));
}

bool GraphicDisplay::load(const QString &path)
{
    // The error is cleared first, so a file that fails to open or is too large carries no reason
    // left over from an earlier picture.
    m_loadError.clear();
    QFile file(path);
    // A file over 64 MiB is refused before it is read. m_picture and m_bitmap then keep their
    // earlier values, and btnBMPClick resets them.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    PictureFile::Picture picture =
        PictureFile::decode(file.readAll(), QSize(DisplayImage::kWidth, DisplayImage::kHeight));
    m_picture = std::move(picture.image);
    m_bitmap = picture.bitmap;
    m_loadError = std::move(picture.error);
    // Success means a non-null picture, whatever error text came with it.
    return !m_picture.isNull();
}

void GraphicDisplay::btnBMPClick()
{
    const std::optional<QString> chosen = m_prompts.openFile(kPictureFilter, m_programFolder);
    // A cancelled dialog changes nothing, not even the chosen file name.
    if (!chosen)
        return;
    // The name is kept even when the load fails; btnEnviarClick still returns early then, because
    // the picture is null.
    m_fileName = *chosen;
    if (!load(m_fileName)) {
        // Nothing of a picture that did not load is kept to be sent later.
        m_picture = QImage();
        m_bitmap = false;
        m_view.setPicture(m_picture);
        // A refused size says why, so a huge photograph is not taken for a broken file.
        const QString text = m_loadError.isEmpty()
                                 ? kLoadFailure
                                 : kLoadFailure + QStringLiteral(":\r\n") + m_loadError;
        m_prompts.message(text, QStringLiteral("Aviso"), Prompts::Icon::Warning);
        return;
    }
    m_view.setPicture(m_picture);
}

void GraphicDisplay::btnEnviarClick()
{
    const int index = m_server.FindConnection(m_server.SelectedTerminal());
    // Nothing is sent unless there is a chosen file that still exists, a loaded picture and a
    // connection for the selected terminal. A negative index means no connection was found.
    if (m_fileName.isEmpty() || !QFile::exists(m_fileName) || index < 0 || m_picture.isNull())
        return;
    // A JPEG picture is only previewed. Sending it shows an error and writes nothing.
    if (!m_bitmap) {
        m_prompts.message(kNotABitmap, QStringLiteral("Erro"), Prompts::Icon::Error);
        return;
    }
    // The "BMP Invertida" box is passed to fromImage along with the picture.
    const QByteArray image = DisplayImage::fromImage(m_picture, m_view.imgInvertTicked());
    // One raw write: the image holds zero bytes and bytes above 0x7F.
    m_server.connections().at(index)->write(Commands::graphicImage(image));
}
