/*
 * Builds and reads the terminal's network configuration frame. Each field text is encoded in code
 * page 1252, the fields are joined by ';', and the result is wrapped in the start and end bytes;
 * parsing strips the markers, decodes the body and splits it again.
 */
#include "network/net_config_frame.h"

#include "platform/cp1252.h"

#include <QList>

namespace {

constexpr char kStart = char(0x82);
constexpr char kEnd = char(0x83);
constexpr char kSeparator = ';';
constexpr qsizetype kUnicastFields = 7;

} // namespace

QByteArray NetConfigFrame(const NetConfigFields &f, NetConfigForm form)
{
    QList<QString> texts{f.mac,        f.ipLocal, f.portLocal, f.ipRemote,
                         f.portRemote, f.mask,    f.gateway};
    // Broadcast adds the Wi-Fi name and password, so the frame has nine fields even when both are
    // empty, ending in two bare separators.
    if (form == NetConfigForm::Broadcast)
        texts << f.ssid << f.password;
    QByteArray frame(1, kStart);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            frame += kSeparator;
        frame += Cp1252::fromUnicode(texts.at(i));
    }
    frame += kEnd;
    return frame;
}

std::optional<NetConfigFields> ParseNetConfigFrame(const QByteArray &frame)
{
    // A frame holding only the two markers passes here, but its empty body splits into one empty
    // part and is rejected below.
    if (frame.size() < 2 || frame.front() != kStart || frame.back() != kEnd)
        return std::nullopt;
    const QString body = Cp1252::toUnicode(frame.mid(1, frame.size() - 2));
    const QStringList parts = body.split(QLatin1Char(kSeparator));
    if (parts.size() < kUnicastFields)
        return std::nullopt;
    NetConfigFields f{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], {}, {}};
    if (parts.size() > kUnicastFields)
        f.ssid = parts[kUnicastFields];
    if (parts.size() > kUnicastFields + 1)
        f.password = parts.mid(kUnicastFields + 1).join(QLatin1Char(kSeparator));
    return f;
}
