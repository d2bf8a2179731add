/*
 * Answers the framed configuration requests that reach a terminal over a byte stream, where one
 * read can hold part of a frame or several frames. receive appends the bytes to m_pending,
 * takeRequest cuts the next complete request off the front, and answer turns its letter into a
 * reply, reading and writing the shared ConfigRecordStore. A write ('G') is refused until an
 * unlock ('U') with the stored password has succeeded on this handler, and a reboot request ends
 * the exchange.
 */
#include "framed_config_handler.h"

#include "config_record_store.h"
#include "tcpconfig/config_frames.h"

namespace {

using ConfigFrames::kFrameEnd;
using ConfigFrames::kFrameStart;

QByteArray frame(const QByteArray &content)
{
    // An empty content gives just the frame start followed by the frame end.
    return kFrameStart + content + kFrameEnd;
}

// Requests that carry a whole record instead of ending at the first 0x83.
bool carriesRecord(char letter)
{
    // These two are cut at kRecordSize bytes, so a frame-end byte inside their data does not end
    // them early.
    return letter == 'G' || letter == 'V';
}

} // namespace

FramedConfigHandler::FramedConfigHandler(ConfigRecordStore &store) : m_store(store) {}

ConfigPortHandler::Reply FramedConfigHandler::receive(const QByteArray &bytes)
{
    // Bytes are kept across calls, so a request split over several reads is answered once its last
    // byte arrives.
    m_pending.append(bytes);
    Reply reply;
    while (const std::optional<QByteArray> request = takeRequest()) {
        const Reply one = answer(*request);
        reply.bytes.append(one.bytes);
        // A reboot stops the loop and drops whatever else has arrived, so requests sent after it
        // are never answered.
        if (one.after != After::Continue) {
            reply.after = one.after;
            m_pending.clear();
            break;
        }
    }
    return reply;
}

std::optional<QByteArray> FramedConfigHandler::takeRequest()
{
    // Whatever comes before a frame start is line noise to the terminal.
    const qsizetype start = m_pending.indexOf(kFrameStart);
    // No frame start at all means the whole buffer is noise and is dropped.
    if (start < 0) {
        m_pending.clear();
        return std::nullopt;
    }
    m_pending.remove(0, start);
    // At least the start and the letter are needed before the request's length can be known.
    if (m_pending.size() < 2)
        return std::nullopt;
    qsizetype length = 0;
    if (carriesRecord(m_pending.at(1))) {
        length = kRecordSize;
    } else {
        // The search starts at index 2, so the letter byte itself can never be taken as the end.
        const qsizetype end = m_pending.indexOf(kFrameEnd, 2);
        if (end < 0)
            return std::nullopt;
        length = end + 1;
    }
    if (m_pending.size() < length)
        return std::nullopt;
    QByteArray request = m_pending.left(length);
    m_pending.remove(0, length);
    return request;
}

ConfigPortHandler::Reply FramedConfigHandler::answer(const QByteArray &request)
{
    const char letter = request.at(1);
    switch (letter) {
    case 'S':
        return {frame("SO")};
    case 'L': {
        // Skips the start and the letter and drops the trailing end byte; for start, 'L', "abc",
        // end (6 bytes) mid(2, 3) gives "abc".
        const QByteArray password = request.mid(2, request.size() - 3);
        if (password != m_store.password())
            return {frame("LN")};
        QByteArray record = m_store.record().toBytes();
        // The stored record is sent back framed in place: its first two bytes and its last byte
        // become start, 'F' and end.
        record[0] = kFrameStart;
        record[1] = 'F';
        record[kRecordSize - 1] = kFrameEnd;
        return {record};
    }
    case 'U': {
        // Same as 'L' but one byte later, past the 'W'; a failed attempt also clears an earlier
        // unlock.
        const QByteArray password = request.mid(3, request.size() - 4);
        m_unlocked = request.at(2) == 'W' && password == m_store.password();
        return {frame(m_unlocked ? "UO" : "UN")};
    }
    case 'G':
        // The unlock check comes first, so a locked handler refuses without touching the store.
        if (!m_unlocked || !m_store.storeWritten(request))
            return {frame("GN")};
        return {frame("GO")};
    case 'B':
        return {{}, After::Reboot};
    case 'V':
        m_store.storeLogo(request);
        return {};
    default:
        return {};
    }
}
