// A whole 260-byte record as a terminal may hold it: shown in the window and
// written back; the window's rules over texts of any bytes.

#include "fuzz_input.h"
#include "tcpconfig/config_frames.h"
#include "tcpconfig/config_record.h"
#include "tcpconfig/show_record.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    ConfigRecord record;
    const QByteArray bytes = input.chunk();
    record.write(0, bytes);
    FuzzCheck(record.slice(0, kRecordSize) == record.toBytes(), "slice differs from record");
    for (const ShowStep &step : ShowRecordSteps(record))
        (void)ShownFieldText(record, step.control);
    // A text box's field lies wholly inside the record, wherever it is.
    const int width = 1 + input.byte() % 40;
    const int offset = input.byte() % (kRecordSize - width + 1);
    const bool loading = input.byte() & 1;
    const QByteArray text = input.rest();
    const ConfigRecord received = record;
    StoreTextField(record, received, loading, offset, width, text);
    (void)NumberByte(QString::fromLatin1(text));
    (void)NewPasswordValid(text);
    (void)PadForWrite(record, PadTexts{text, text.left(3), text.right(3), text.left(2)});
    FuzzCheck(ConfigFrames::writeFrame(record).size() >= kRecordSize, "write frame lost bytes");
    return 0;
}
