#include "net_config_message.h"

#include "platform/cp1252.h"

#include <QList>

namespace {

constexpr char kOpen = char(0x82);
constexpr char kClose = char(0x83);
constexpr char kBetween = ';';
constexpr qsizetype kWiredFields = 7; // MAC, address, port, host, host port, mask, gateway

} // namespace

std::optional<NetConfigMessage> ReadNetConfigMessage(const QByteArray &message)
{
    if (message.size() < 2 || message.front() != kOpen || message.back() != kClose)
        return std::nullopt;
    // ';' is one byte in code page 1252 and never part of another character,
    // so the fields are cut on the bytes and each is read as text afterwards.
    const QByteArray body = message.sliced(1, message.size() - 2);
    QList<QByteArray> raw = body.split(kBetween);
    if (raw.size() < kWiredFields)
        return std::nullopt;
    if (raw.size() > kWiredFields + 2) {
        // The password is the last field: what follows its first ';' is its own.
        QList<QByteArray> password = raw.mid(kWiredFields + 1);
        raw = raw.first(kWiredFields + 1);
        raw.append(password.join(kBetween));
    }
    QList<QString> text;
    for (const QByteArray &field : std::as_const(raw))
        text.append(Cp1252::toUnicode(field));
    NetConfigMessage m;
    m.mac = text.at(0);
    m.ipLocal = text.at(1);
    m.portLocal = text.at(2);
    m.ipRemote = text.at(3);
    m.portRemote = text.at(4);
    m.mask = text.at(5);
    m.gateway = text.at(6);
    m.ssid = text.value(7);
    m.password = text.value(8);
    return m;
}
