#include "server/printer_replies.h"

#include "server/terminal_bytes.h"

namespace PrinterReplies {

namespace {
constexpr qsizetype kShortestChunk = 4;

bool framedAt(const QByteArray &data, qsizetype at)
{
    return data.at(at) == TerminalBytes::kStx && data.at(at + 1) == TerminalBytes::kEsc;
}
} // namespace

bool startsChunk(const QByteArray &data)
{
    return data.size() >= kShortestChunk && framedAt(data, 0);
}

Count count(const QByteArray &data)
{
    Count result;
    for (qsizetype at = 0; data.size() - at >= kFrameSize && framedAt(data, at); at += kFrameSize) {
        if (data.at(at + 2) == kAcknowledge)
            ++result.acknowledgements;
        else
            ++result.others;
    }
    return result;
}

} // namespace PrinterReplies
