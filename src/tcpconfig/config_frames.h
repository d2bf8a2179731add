#pragma once
// The framed configuration protocol on a terminal's port 23: the request frames
// byte for byte, what a reply means, and the collection of replies that arrive
// in pieces.

#include "tcpconfig/config_record.h"

#include <QByteArray>
#include <QList>

namespace ConfigFrames {

inline constexpr char kFrameStart = char(0x82);
inline constexpr char kFrameEnd = char(0x83);
inline constexpr quint16 kPort = 23;

[[nodiscard]] QByteArray statusFrame();
[[nodiscard]] QByteArray readFrame(const QByteArray &password);
[[nodiscard]] QByteArray unlockFrame(const QByteArray &password);
[[nodiscard]] QByteArray rebootFrame();
// The record as it stands, byte 0 first.
[[nodiscard]] QByteArray writeFrame(const ConfigRecord &record);
// The record with 'V' in place of its byte 1.
[[nodiscard]] QByteArray logoFrame(const ConfigRecord &record);

enum class Reply
{
    Ignored,
    StatusGood,
    StatusBad,
    Record,
    ReadRefused,
    Unlocked,
    UnlockRefused,
    Written,
    WriteRefused,
    RebootRefused
};

// Byte 0 is not looked at, byte 1 selects the reply, byte 2 is its outcome
// ('O' accepted); a missing outcome counts as a refusal, except for a write:
// only an 'N' there says the terminal did not take the record.
[[nodiscard]] Reply classify(const QByteArray &reply);

} // namespace ConfigFrames

// Turns what the socket delivers into whole replies. A read reply ('F' in its
// second byte) is collected until it holds 260 bytes or the terminal has
// stopped sending; anything else is a reply as it arrives. A lone first byte is
// held until the byte that says what the reply is comes in.
class ReplyAssembler
{
public:
    // Complete replies in the data received so far.
    [[nodiscard]] QList<QByteArray> feed(const QByteArray &chunk);
    // The terminal has sent nothing more for a while: what is held is the reply.
    [[nodiscard]] QByteArray flush();
    [[nodiscard]] bool holding() const { return !m_held.isEmpty(); }
    void reset() { m_held.clear(); }

private:
    QByteArray m_held;
};
