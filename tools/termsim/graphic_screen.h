#pragma once
// A simulated 128 x 64 graphic display: it takes the 1024-byte images the host
// writes to the graphic port ("v") and can write the picture it shows as a
// PBM or PNG file for comparison with the bitmap that was sent.

#include <QByteArray>
#include <QImage>
#include <QString>

class GraphicScreen
{
public:
    // Bytes written to the graphic port; every complete 1024 bytes are a new
    // picture. Returns whether a picture was completed.
    bool write(const QByteArray &bytes);

    [[nodiscard]] bool hasImage() const { return !m_image.isEmpty(); }
    [[nodiscard]] const QByteArray &image() const { return m_image; } // 1024 bytes
    [[nodiscard]] int imagesReceived() const { return m_count; }
    // Black where a pixel is set, white elsewhere.
    [[nodiscard]] QImage toImage() const;
    // Plain PBM ("P1") when the name ends in .pbm, PNG otherwise.
    bool save(const QString &path, QString *error = nullptr) const;
    // The P1 text of the picture.
    [[nodiscard]] QByteArray pbm() const;

private:
    QByteArray m_pending;
    QByteArray m_image;
    int m_count = 0;
};
