/*
 * Simulates the graphic display by collecting the bytes sent to its port into fixed-size images of
 * DisplayImage::kBytes each. write keeps any remainder for the next call and keeps only the newest
 * complete image; toImage and pbm render that image pixel by pixel through DisplayImage::pixel,
 * and save picks one of the two by the file name.
 */
#include "graphic_screen.h"

#include "peripherals/display_image.h"

#include <QFile>

bool GraphicScreen::write(const QByteArray &bytes)
{
    m_pending += bytes;
    bool completed = false;
    // Several images arriving in one call all count in m_count, but only the last one is kept.
    while (m_pending.size() >= DisplayImage::kBytes) {
        m_image = m_pending.left(DisplayImage::kBytes);
        m_pending.remove(0, DisplayImage::kBytes);
        ++m_count;
        completed = true;
    }
    return completed;
}

QImage GraphicScreen::toImage() const
{
    QImage picture(DisplayImage::kWidth, DisplayImage::kHeight, QImage::Format_RGB32);
    for (int y = 0; y < DisplayImage::kHeight; ++y) {
        for (int x = 0; x < DisplayImage::kWidth; ++x)
            picture.setPixel(
                x, y, DisplayImage::pixel(m_image, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return picture;
}

QByteArray GraphicScreen::pbm() const
{
    // Digits separated by blanks and lines of at most 70 characters, which
    // every PBM reader takes.
    constexpr int kPerLine = 32;
    // Header for P1: format, then width and height in pixels.
    QByteArray text = "P1\n128 64\n";
    for (int y = 0; y < DisplayImage::kHeight; ++y) {
        for (int x = 0; x < DisplayImage::kWidth; ++x) {
            text += DisplayImage::pixel(m_image, x, y) ? '1' : '0';
            // Every value takes two characters, so 32 values per line give 64 characters, within
            // the 70 limit; a 128-pixel row fills four lines.
            text += (x + 1) % kPerLine == 0 ? '\n' : ' ';
        }
    }
    return text;
}

bool GraphicScreen::save(const QString &path, QString *error) const
{
    if (path.endsWith(QLatin1String(".pbm"), Qt::CaseInsensitive)) {
        QFile file(path);
        const QByteArray text = pbm();
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush())
            return true;
        if (error)
            *error = file.errorString();
        return false;
    }
    // The format is forced to PNG, so a name ending in ".jpg" still gets PNG data.
    if (toImage().save(path, "PNG"))
        return true;
    // QImage::save reports no reason, so the message is only the path.
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}
