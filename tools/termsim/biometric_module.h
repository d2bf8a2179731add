#pragma once
// A simulated fingerprint module behind a terminal's biometric port ("f"): it
// answers the host's reader commands (code byte, zero byte) and makes the
// messages a biometric terminal sends: "#F_OK", the fingerprint image stream,
// templates, keys, cards and digital inputs.

#include <QByteArray>
#include <QString>
#include <optional>

class BiometricModule
{
public:
    static constexpr quint8 kHabilita = 0x02;
    static constexpr quint8 kDesabilita = 0x03;
    static constexpr quint8 kReset = 0xCC;
    static constexpr quint8 kLer = 0x11;

    static constexpr int kImageRows = 200;
    static constexpr int kImageRowBytes = 158;
    static constexpr int kImagePixels = 152;

    // Bytes the host wrote to the port; returns what the module answers:
    // Habilita and Reset "BIO:SD", Ler the image stream (or "BIO:NA" while
    // disabled), Desabilita nothing. Zero bytes and unknown codes are ignored.
    QByteArray write(const QByteArray &bytes);
    [[nodiscard]] bool enabled() const { return m_enabled; }

    // "FINGER_init01:", 200 rows of 158 bytes (first row = bottom of the
    // picture), "FINGER_stop01.".
    [[nodiscard]] static QByteArray imageStream();
    // The grey level of picture pixel x (0..151), row y (0 = top).
    [[nodiscard]] static quint8 grey(int x, int y);
    // "BIO:TP" and a finger minutiae record with the given number of minutiae.
    [[nodiscard]] static QByteArray templateMessage(int minutiae);

    // A script's "bio" argument as the bytes to send ("finger", "image",
    // "template N", "key TEXT", "card 1|2 TEXT", "inputs DDDD", "reader SD|NA");
    // nothing, with the reason in *error, for a bad argument.
    [[nodiscard]] static std::optional<QByteArray> scriptMessage(const QByteArray &argument,
                                                                 QString *error);
    [[nodiscard]] static QString scriptHelp();

private:
    bool m_enabled = true;
};
