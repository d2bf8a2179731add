#pragma once
// The terminal's 260-byte configuration record and the rules that move text in
// and out of its fixed-width fields; no widgets here, so every rule is tested
// on plain values.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

inline constexpr int kRecordSize = 260;

class ConfigRecord
{
public:
    ConfigRecord() { m_bytes.fill(0); }

    [[nodiscard]] quint8 at(int offset) const { return m_bytes.at(checked(offset)); }
    void set(int offset, quint8 value) { m_bytes.at(checked(offset)) = value; }

    // Bytes offset .. offset+width-1 (clipped to the record).
    [[nodiscard]] QByteArray slice(int offset, int width) const;
    // Copies bytes into the record from offset on; bytes past the end are dropped.
    void write(int offset, const QByteArray &bytes);
    // Copies width bytes at offset from another record.
    void copyFrom(const ConfigRecord &other, int offset, int width);
    void zero(int offset, int width);

    [[nodiscard]] QByteArray toBytes() const;
    bool operator==(const ConfigRecord &) const = default;

private:
    static std::size_t checked(int offset);
    std::array<quint8, kRecordSize> m_bytes{};
};

// Stores a text box's bytes into a text field. While the window is loading a
// received record a typed text changes nothing and an emptied box takes its
// bytes back from the received copy; otherwise the text is cut or 0x00-filled
// to the field's width.
void StoreTextField(ConfigRecord &record, const ConfigRecord &receivedCopy, bool loadingFlag,
                    int offset, int width, const QByteArray &text);

// A list's byte for the chosen item; no chosen item (text typed) gives 0xFF.
[[nodiscard]] quint8 ListByte(int itemIndex);

// The number a terminal-number or channel list stores, or nothing when its text
// is not a whole number that fits the byte.
[[nodiscard]] std::optional<quint8> NumberByte(const QString &text);

// Takes a read reply into both images: byte 1 becomes 'G', one 0x00 follows the
// reply, at most 260 bytes are copied and the bytes after them keep their values.
void TakeReadReply(ConfigRecord &record, ConfigRecord &receivedCopy, QByteArray reply);

// The offsets of the stored bytes (2..258) where a record read back from the
// terminal differs from the one written; a short reply differs from its end on.
[[nodiscard]] QList<int> StoredDifferences(const ConfigRecord &written, const QByteArray &readBack);

// The edit boxes that must all hold text before a write, whether shown or not.
[[nodiscard]] const QStringList &EditBoxNames();
// texts maps a box name to its text; a box missing from the map counts as empty.
[[nodiscard]] bool AllEditsFilled(const QHash<QString, QString> &texts);

// The password a record holds (bytes 170..175, up to the first 0x00).
[[nodiscard]] QByteArray StoredPassword(const ConfigRecord &record);

// A new password is six characters, whatever they are.
[[nodiscard]] bool NewPasswordValid(const QByteArray &password);
// The new password into bytes 170..175 with 0x00 at 176.
void StoreNewPassword(ConfigRecord &record, const QByteArray &password);

// The texts of the numeric boxes the write completes.
struct PadTexts
{
    QByteArray timeOutR; // edTimeOutR
    QByteArray timeout0; // edTimeout0
    QByteArray timeout1; // edTimeout1
    QByteArray retries;  // edRetries
};

// Completes short numeric fields before a write: the network time-out and the
// serial time-outs get leading '0's in the record (the boxes keep their text);
// returns the text the retries box must show ("5" becomes "05").
[[nodiscard]] QByteArray PadForWrite(ConfigRecord &record, const PadTexts &texts);
