// A network configuration frame on port 4444, read as a terminal (the
// simulator) reads it, and written again from what was read.

#include "fuzz_input.h"
#include "net_config_listener.h"
#include "network/net_config_frame.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray frame = FuzzBytes(data, size);
    const std::optional<NetConfigFields> fields = ParseNetConfigFrame(frame);
    if (!fields)
        return 0;
    (void)NetConfigListener::normalMac(fields->mac);
    // A frame made from the fields a terminal read is read the same way, as
    // long as no field holds the separator (only the password may).
    const QList<QString> plain{fields->mac,      fields->ipLocal,    fields->portLocal,
                               fields->ipRemote, fields->portRemote, fields->mask,
                               fields->gateway,  fields->ssid};
    const bool separatorFree = std::none_of(
        plain.begin(), plain.end(), [](const QString &f) { return f.contains(QLatin1Char(';')); });
    if (separatorFree) {
        const std::optional<NetConfigFields> again =
            ParseNetConfigFrame(NetConfigFrame(*fields, NetConfigForm::Broadcast));
        FuzzCheck(again.has_value(), "a frame from read fields is not read");
    }
    return 0;
}
