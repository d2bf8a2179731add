/*
 * Builds each request by putting command letters, and a password where needed, between kFrameStart
 * and kFrameEnd. The write and logo requests are the record's own bytes, with no wrapping.
 * classify reads a reply's second and third bytes, and ReplyAssembler turns socket chunks into the
 * whole replies that classify judges.
 */
#include "tcpconfig/config_frames.h"

#include "tcpconfig/config_layout.h"

namespace ConfigFrames {
namespace {

QByteArray frame(const QByteArray &content)
{
    return kFrameStart + content + kFrameEnd;
}

} // namespace

QByteArray statusFrame()
{
    return frame("S");
}

QByteArray readFrame(const QByteArray &password)
{
    // The password follows the command letter directly, with no separator or length byte.
    return frame('L' + password);
}

QByteArray unlockFrame(const QByteArray &password)
{
    return frame("UW" + password);
}

QByteArray rebootFrame()
{
    return frame("BZ");
}

QByteArray writeFrame(const ConfigRecord &record)
{
    return record.toBytes();
}

QByteArray logoFrame(const ConfigRecord &record)
{
    QByteArray bytes = record.toBytes();
    // This one byte is the only difference from writeFrame's output.
    bytes[RecordLayout::kReplyLetter] = 'V';
    return bytes;
}

Reply classify(const QByteArray &reply)
{
    if (reply.size() < 2)
        return Reply::Ignored;
    // A two-byte reply has no third byte, so accepted is false and an 'S' or 'U' reply counts as
    // refused.
    const bool accepted = reply.size() > 2 && reply.at(2) == 'O';
    switch (reply.at(1)) {
    case 'S':
        return accepted ? Reply::StatusGood : Reply::StatusBad;
    case 'F':
        return Reply::Record;
    case 'L':
        return reply.size() > 2 && reply.at(2) == 'N' ? Reply::ReadRefused : Reply::Ignored;
    case 'U':
        return accepted ? Reply::Unlocked : Reply::UnlockRefused;
    case 'G':
        return reply.size() > 2 && reply.at(2) == 'N' ? Reply::WriteRefused : Reply::Written;
    case 'B':
        // Every 'B' reply is a refusal, whatever its third byte.
        return Reply::RebootRefused;
    default:
        return Reply::Ignored;
    }
}

} // namespace ConfigFrames

QList<QByteArray> ReplyAssembler::feed(const QByteArray &chunk)
{
    m_held.append(chunk);
    if (m_held.size() < 2)
        return {};
    // Example with kRecordSize 260: chunks of 100, 100 and 100 bytes return nothing, nothing, then
    // the first 260 bytes, and the last 40 are dropped.
    if (m_held.at(1) == 'F') {
        if (m_held.size() < kRecordSize)
            return {};
        // Bytes past a full record are not part of any reply the window understands.
        const QByteArray reply = m_held.left(kRecordSize);
        m_held.clear();
        return {reply};
    }
    // Any other reply is everything held, however many bytes that is.
    return {std::exchange(m_held, {})};
}

QByteArray ReplyAssembler::flush()
{
    // Returns what is held, which may be a short record, and leaves the buffer empty.
    return std::exchange(m_held, {});
}
