/*
 * Builds a full sample ConfigRecord: a per-offset pattern first, then fixed first and last bytes,
 * every list set to a valid choice, the mode, protocol and port choices, each text field stored by
 * name, and a new password.
 */
#pragma once
// A read reply as a terminal would send it: every control's bytes valid, the
// bytes the window does not interpret filled with a pattern of their own.

#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_record.h"

inline ConfigRecord sampleRecord()
{
    ConfigRecord r;
    for (int offset : RecordLayout::uninterpretedOffsets())
        r.set(offset, static_cast<quint8>(0xA0 + offset % 50));
    r.set(0, 0x82);
    r.set(1, 'F');
    for (const ListField &field : RecordLayout::lists())
        r.set(field.offset, field.numeric ? 5 : 1);
    r.set(RecordLayout::kConnectionMode, RecordLayout::ModeClient);
    r.set(RecordLayout::kProtocol, RecordLayout::ProtocolVt100);
    r.set(RecordLayout::kRadio, 0);
    r.set(RecordLayout::kCom0, 0);
    r.set(RecordLayout::kCom1, 1);
    const QList<std::pair<const char *, QByteArray>> texts{
        {"VIpLocal", "192.168.0.100"}, {"VPortaLocal", "1001"}, {"VIpRemoto", "192.168.0.1"},
        {"VPortaRemota", "1001"},      {"VGateway", "0.0.0.0"}, {"VSubnet", "255.255.255.0"},
        {"edTimeOutR", "2000"},        {"edRetries", "05"},     {"edDelay", "20"},
        {"edMac", "00A1B2C3D4E5"},     {"edTimeout0", "000"},   {"edTimeout1", "010"},
        {"edConTelNet", "quorvel"},    {"VLogin", "login"},     {"VPassword", "senha"},
        {"VCNPJ", "0000000000000000"}};
    for (const auto &[name, text] : texts) {
        const TextField *field = RecordLayout::text(name);
        StoreTextField(r, ConfigRecord(), false, field->offset, field->width, text);
    }
    // Six digits and a NUL, seven bytes in all.
    r.write(RecordLayout::kNewPassword, QByteArray("123456") + '\0');
    r.set(259, 0x83);
    return r;
}
