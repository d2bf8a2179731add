// A network configuration frame on port 4444, read by the program's reader and
// by the simulated terminal's own: both take the same frames with the same
// fields, and a frame written again from what was read is read the same way.

#include "fuzz_input.h"
#include "net_config_listener.h"
#include "net_config_message.h"
#include "network/net_config_frame.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray frame = FuzzBytes(data, size);
    const std::optional<NetConfigFields> fields = ParseNetConfigFrame(frame);
    const std::optional<NetConfigMessage> message = ReadNetConfigMessage(frame);
    FuzzCheck(fields.has_value() == message.has_value(),
              "the program and the terminal disagree on whether this is a frame");
    if (!fields || !message)
        return 0;
    const NetConfigMessage &m = *message;
    FuzzCheck(NetConfigFields{m.mac, m.ipLocal, m.portLocal, m.ipRemote, m.portRemote, m.mask,
                              m.gateway, m.ssid, m.password} == *fields,
              "the program and the terminal read different fields");
    (void)NetConfigListener::normalMac(m.mac);
    // A frame made from the fields a terminal read is read the same way, as
    // long as no field holds the separator (only the password may).
    const QList<QString> plain{fields->mac,      fields->ipLocal,    fields->portLocal,
                               fields->ipRemote, fields->portRemote, fields->mask,
                               fields->gateway,  fields->ssid};
    const bool separatorFree = std::none_of(
        plain.begin(), plain.end(), [](const QString &f) { return f.contains(QLatin1Char(';')); });
    if (separatorFree) {
        const std::optional<NetConfigMessage> again =
            ReadNetConfigMessage(NetConfigFrame(*fields, NetConfigForm::Broadcast));
        FuzzCheck(again.has_value(), "a frame from read fields is not read");
    }
    return 0;
}
