#pragma once
// The graphic display test of the tab "Grafico": text layout 4x16 or 8x20,
// inverse video, cursor off, and a 128 x 64 picture made from a bitmap and
// sent to the selected terminal in one write.

#include <QImage>
#include <QString>

class GraphicView;
class Prompts;
class TerminalServer;

class GraphicDisplay
{
public:
    static const QString kInverte;       // "Inverte"
    static const QString kNormal;        // "Normal"
    static const QString kPictureFilter; // BMP and JPEG
    static const QString kLoadFailure;   // "Não foi possível carregar arquivo"
    static const QString kNotABitmap;    // a JPEG cannot be sent

    struct Parts
    {
        TerminalServer &server;
        GraphicView &view;
        Prompts &prompts;
        QString programFolder;
    };

    explicit GraphicDisplay(Parts parts);

    void btn4x16Click();
    void btn8x20Click();
    void btnInverteClick();
    void cbCursorOnOffClick(bool ticked);
    void btnBMPClick();
    void btnEnviarClick();

    [[nodiscard]] const QString &fileName() const { return m_fileName; }
    [[nodiscard]] const QImage &picture() const { return m_picture; }

private:
    void send(const QByteArray &command);
    bool load(const QString &path);

    TerminalServer &m_server;
    GraphicView &m_view;
    Prompts &m_prompts;
    QString m_programFolder;
    QString m_fileName;    // the one last chosen in the picture dialog
    QImage m_picture;      // as loaded, at its own resolution
    bool m_bitmap = false; // JPEG pictures are previewed only
    QString m_loadError;   // why the last picture was refused, when it was
};
