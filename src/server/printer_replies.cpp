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
    // A frame is taken while at least its first four bytes remain: the fifth,
    // when present, belongs to it; when the chunk ends before it, the four
    // bytes still acknowledge, or the print waiting on them would never go on.
    for (qsizetype at = 0; data.size() - at >= kShortestChunk && framedAt(data, at);
         at += kFrameSize) {
        if (data.at(at + 2) == kAcknowledge)
            ++result.acknowledgements;
        else
            ++result.others;
    }
    return result;
}

} // namespace PrinterReplies
