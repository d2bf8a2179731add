/*
 * Maps SetupValues members to named text fields of a configuration record, looking up each field's
 * offset and width in RecordLayout. fromRecord reads the six bound fields plus edMac. applyTo
 * writes back only the six, zeroing each field first.
 */
#include "setup_values.h"

#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_record.h"

#include <array>

namespace {

// One record field name paired with the SetupValues member that holds its text.
struct Binding
{
    const char *field;
    QByteArray SetupValues::*value;
};

// The record fields written back: all but the MAC, which is the factory's.
constexpr std::array<Binding, 6> kWritten{{
    {"VIpLocal", &SetupValues::localIp},
    {"VSubnet", &SetupValues::subnet},
    {"VGateway", &SetupValues::gateway},
    {"VIpRemoto", &SetupValues::serverIp},
    {"VPortaRemota", &SetupValues::serverPort},
    {"VPortaLocal", &SetupValues::localPort},
}};

QByteArray readText(const ConfigRecord &record, const char *name)
{
    const TextField *field = RecordLayout::text(QLatin1String(name));
    QByteArray text = record.slice(field->offset, field->width);
    // A text ends at the first zero byte; a field with none yields all of its width bytes.
    const qsizetype zero = text.indexOf('\0');
    return zero < 0 ? text : text.left(zero);
}

} // namespace

SetupValues SetupValues::fromRecord(const ConfigRecord &record)
{
    SetupValues v;
    for (const Binding &b : kWritten)
        v.*(b.value) = readText(record, b.field);
    v.mac = readText(record, "edMac");
    return v;
}

void SetupValues::applyTo(ConfigRecord &record) const
{
    for (const Binding &b : kWritten) {
        const TextField *field = RecordLayout::text(QLatin1String(b.field));
        // Zeroing first makes a shorter new text end in zero bytes, where readText stops, instead
        // of leaving a tail of the old text; a text longer than the field is cut to its width.
        record.zero(field->offset, field->width);
        record.write(field->offset, (this->*(b.value)).left(field->width));
    }
}
