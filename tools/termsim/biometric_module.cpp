/*
 * Simulates a fingerprint module. write answers reader command bytes, imageStream builds a
 * synthetic ring image framed by FINGER markers, templateMessage builds a BIO:TP minutiae record,
 * and scriptMessage turns one script line into a raw message. The enabled flag, set by Habilita
 * and cleared by Desabilita, decides whether Ler answers with the image or with BIO:NA.
 */
#include "biometric_module.h"

#include "peripherals/decimal_notation.h"
#include "platform/control_bytes.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace ControlBytes;
// Each image row starts with this many zero bytes before its pixels.
constexpr int kRowLead = 4;
// "FMR" plus 24 zero bytes make 27 bytes, so the minutiae count is byte 28 of the record.
constexpr int kRecordHeader = 28;
constexpr int kMaxMinutiae = 255;

} // namespace

QByteArray BiometricModule::write(const QByteArray &bytes)
{
    QByteArray answer;
    // Several commands in one write are answered in order and their answers concatenated; bytes
    // that are not commands are ignored.
    for (const char c : bytes) {
        switch (quint8(c)) {
        case kHabilita:
            m_enabled = true;
            answer += "BIO:SD";
            break;
        case kReset:
            answer += "BIO:SD";
            break;
        case kDesabilita:
            m_enabled = false;
            break;
        case kLer:
            answer += m_enabled ? imageStream() : QByteArray("BIO:NA");
            break;
        default:
            break;
        }
    }
    return answer;
}

quint8 BiometricModule::grey(int x, int y)
{
    // Rings around the picture's centre, darker towards it, like ridges.
    const double dx = x - kImagePixels / 2.0;
    // Vertical distances are scaled by 0.8, which stretches the rings vertically into ovals.
    const double dy = (y - kImageRows / 2.0) * 0.8;
    const double distance = std::sqrt(dx * dx + dy * dy);
    // Bands 5 units wide alternate: even bands are ridges whose shade falls from 220 with
    // distance, and odd bands are 20. For example, distance 12 is band 2, a ridge of shade 208,
    // while distance 7 is band 1 with shade 20.
    const bool ridge = int(distance / 5.0) % 2 == 0;
    const int shade = ridge ? 220 - int(distance) : 20;
    return quint8(std::clamp(shade, 0, 255));
}

QByteArray BiometricModule::imageStream()
{
    QByteArray stream = "FINGER_init01:";
    for (int row = 0; row < kImageRows; ++row) {
        const int y = kImageRows - 1 - row; // the first row sent is the bottom one
        stream += QByteArray(kRowLead, '\0');
        for (int x = 0; x < kImagePixels; ++x)
            stream += char(grey(x, y));
        // Pads each row with zeros up to kImageRowBytes, so every row is lead, pixels and then
        // padding.
        stream += QByteArray(kImageRowBytes - kRowLead - kImagePixels, '\0');
    }
    stream += "FINGER_stop01.";
    return stream;
}

QByteArray BiometricModule::templateMessage(int minutiae)
{
    // Out-of-range counts are clamped so the count fits in its one byte.
    minutiae = std::clamp(minutiae, 0, kMaxMinutiae);
    QByteArray record = "FMR";
    record += QByteArray(kRecordHeader - 4, '\0');
    record += char(minutiae);
    for (int k = 0; k < minutiae; ++k) {
        // Each minutia takes six bytes: the type (k mod 3) in the top two bits with x's high six
        // bits, x's low byte, y's high six bits, y's low byte, angle and quality. For example, k=2
        // gives the bytes 0x80, 24, 0, 30, 74, 42.
        const int type = k % 3;
        const int x = 10 + 7 * k;
        const int y = 20 + 5 * k;
        record += char((type << 6) | ((x >> 8) & 0x3F));
        record += char(x & 0xFF);
        record += char((y >> 8) & 0x3F);
        record += char(y & 0xFF);
        record += char((k * 37) & 0xFF); // angle
        record += char(40 + k % 60);     // quality
    }
    return "BIO:TP" + record;
}

std::optional<QByteArray> BiometricModule::scriptMessage(const QByteArray &argument, QString *error)
{
    const QByteArray trimmed = argument.trimmed();
    // The first word, lower-cased, picks the message, and the rest is trimmed. For example, "
    // Template  12 " gives "template" and "12".
    const qsizetype blank = trimmed.indexOf(' ');
    const QByteArray what = (blank < 0 ? trimmed : trimmed.left(blank)).toLower();
    const QByteArray rest = blank < 0 ? QByteArray() : trimmed.mid(blank + 1).trimmed();
    const auto fail = [error](const QString &message) -> std::optional<QByteArray> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const auto decoded = [&](const QByteArray &text) { return DecimalNotation::decode(text); };

    if (what == "finger" && rest.isEmpty())
        return QByteArray("#F_OK\r");
    if (what == "image" && rest.isEmpty())
        return imageStream();
    if (what == "template") {
        bool ok = false;
        // An empty or non-numeric count makes toInt fail, as in "template" or "template x".
        const int n = rest.toInt(&ok);
        if (!ok || n < 0 || n > kMaxMinutiae)
            return fail(QStringLiteral("bio template needs a number of minutiae from 0 to 255"));
        return templateMessage(n);
    }
    if (what == "key" && !rest.isEmpty()) {
        const auto keys = decoded(rest);
        if (!keys)
            return fail(QStringLiteral("bio key: a <...> group is not a decimal number"));
        return "TEC:" + *keys;
    }
    if (what == "card") {
        const qsizetype gap = rest.indexOf(' ');
        const QByteArray reader = gap < 0 ? rest : rest.left(gap);
        const auto text = decoded(gap < 0 ? QByteArray() : rest.mid(gap + 1));
        if ((reader != "1" && reader != "2") || !text)
            return fail(QStringLiteral("bio card needs the reader 1 or 2 and a text"));
        // The decoded text sits between "CP1:" or "CP2:" and a closing ETX.
        return "CP" + reader + ':' + *text + kEtx;
    }
    if (what == "inputs" && rest.size() == 4)
        return "EDS:" + rest;
    if (what == "reader" && (rest == "SD" || rest == "NA"))
        return "BIO:" + rest;
    return fail(QStringLiteral("bio takes finger, image, template N, key TEXT, card 1|2 TEXT, "
                               "inputs DDDD or reader SD|NA"));
}

// Returns the help text, which lists the same argument forms that scriptMessage accepts.
QString BiometricModule::scriptHelp()
{
    return QStringLiteral(
        "Messages of a biometric terminal, sent to the server by the current terminal\n"
        "(each fitted fingerprint module also answers the reader commands itself:\n"
        "Habilita and Reset with BIO:SD, Ler with the image stream; a terminal without\n"
        "one sends nothing and says so):\n"
        "  bio finger          a fingerprint read: a finger is on the reader (\"#F_OK\" CR)\n"
        "  bio image           a fingerprint read: the image stream, as the answer to \"Ler\"\n"
        "  bio template N      a fingerprint read: \"BIO:TP\" and a minutiae record with\n"
        "                      N minutiae\n"
        "  bio key TEXT        \"TEC:\" and the keys (decimal notation: <13> is Enter)\n"
        "  bio card 1|2 TEXT   a card read by the module's card reader 1 or 2:\n"
        "                      \"CP1:\" or \"CP2:\", the text, ETX\n"
        "  bio inputs DDDD     \"EDS:\" and the four digital inputs, 0 or 1 each\n"
        "  bio reader SD|NA    the reader released (SD) or failing (NA)\n");
}
