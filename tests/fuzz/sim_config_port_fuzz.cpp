// The simulator's port 23 fed with one connection's reads: the framed protocol
// when the first byte opens a frame, the text set-up menu otherwise, both
// against a record kept in memory.

#include "config_record_store.h"
#include "framed_config_handler.h"
#include "fuzz_input.h"
#include "setup_menu_handler.h"
#include "tcpconfig/config_frames.h"

#include <QHostAddress>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QList<QByteArray> chunks = input.chunks();
    if (chunks.isEmpty() || chunks.first().isEmpty())
        return 0;
    ConfigRecordStore store(QString(), QHostAddress(QStringLiteral("127.0.0.5")));
    FuzzCheck(store.load(), "a record in memory did not load");
    std::unique_ptr<ConfigPortHandler> handler;
    if (chunks.first().at(0) == ConfigFrames::kFrameStart)
        handler = std::make_unique<FramedConfigHandler>(store);
    else
        handler = std::make_unique<SetupMenuHandler>(store);
    for (const QByteArray &chunk : chunks) {
        if (handler->receive(chunk).after != ConfigPortHandler::After::Continue)
            break;
    }
    FuzzCheck(store.record().toBytes().size() == kRecordSize, "record changed size");
    return 0;
}
