// Replies of a terminal's port 23 as the socket delivers them: reassembled,
// classified and, when a read reply, taken into the record and shown.

#include "fuzz_input.h"
#include "tcpconfig/config_frames.h"
#include "tcpconfig/config_record.h"
#include "tcpconfig/show_record.h"

namespace {

void take(const QByteArray &reply)
{
    if (ConfigFrames::classify(reply) != ConfigFrames::Reply::Record)
        return;
    ConfigRecord record;
    ConfigRecord received;
    TakeReadReply(record, received, reply);
    FuzzCheck(record.toBytes().size() == kRecordSize, "record changed size");
    for (const ShowStep &step : ShowRecordSteps(record))
        (void)ShownFieldText(record, step.control);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    ReplyAssembler assembler;
    for (const QByteArray &chunk : input.chunks()) {
        for (const QByteArray &reply : assembler.feed(chunk))
            take(reply);
    }
    take(assembler.flush());
    return 0;
}
