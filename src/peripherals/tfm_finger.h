#pragma once
// The small window that shows a fingerprint image read from a terminal's
// reader; made at start and kept hidden until a reader test shows it.

#include <QDialog>
#include <QImage>

class QLabel;

class TfmFinger : public QDialog
{
    Q_OBJECT
public:
    explicit TfmFinger(QWidget *parent = nullptr);

    // A white picture again.
    void clearImage();
    // Paints the reader's image data (rows from the bottom up) over the picture.
    void drawImage(const QByteArray &data);
    [[nodiscard]] const QImage &image() const { return m_image; }

private:
    void refresh();

    QImage m_image;
    QLabel *m_picture = nullptr;
};
