/*
 * Keeps the record as a fixed array of 260 bytes. Its single-byte accessors throw
 * std::out_of_range outside 0..259, and slice and write clip at the record's end and build on
 * those accessors. The free functions turn box texts, list choices and read replies into record
 * bytes and back, compare a written record with one read back, and complete numeric fields before
 * a write. They share no state and change only the record passed in.
 */
#include "tcpconfig/config_record.h"

#include "tcpconfig/config_layout.h"

#include <stdexcept>

std::size_t ConfigRecord::checked(int offset)
{
    if (offset < 0 || offset >= kRecordSize)
        throw std::out_of_range("configuration record offset");
    return static_cast<std::size_t>(offset);
}

// Indexes below 0 are skipped and the loop stops at 260, so slice(250, 20) returns 10 bytes and
// never throws.
QByteArray ConfigRecord::slice(int offset, int width) const
{
    QByteArray out;
    for (int i = offset; i < offset + width && i < kRecordSize; ++i) {
        if (i >= 0)
            out.append(static_cast<char>(m_bytes[static_cast<std::size_t>(i)]));
    }
    return out;
}

// Only the end is clipped: a negative offset reaches set, which throws std::out_of_range.
void ConfigRecord::write(int offset, const QByteArray &bytes)
{
    for (int i = 0; i < bytes.size() && offset + i < kRecordSize; ++i)
        set(offset + i, static_cast<quint8>(bytes.at(i)));
}

void ConfigRecord::copyFrom(const ConfigRecord &other, int offset, int width)
{
    write(offset, other.slice(offset, width));
}

void ConfigRecord::zero(int offset, int width)
{
    // The count is cut to the bytes left, so zero(255, 10) writes 5 zeros.
    write(offset, QByteArray(qMin(width, kRecordSize - offset), '\0'));
}

QByteArray ConfigRecord::toBytes() const
{
    return slice(0, kRecordSize);
}

void StoreTextField(ConfigRecord &record, const ConfigRecord &receivedCopy, bool loadingFlag,
                    int offset, int width, const QByteArray &text)
{
    // While loading, a non-empty text is ignored and an empty one restores the field from the
    // received copy.
    if (loadingFlag) {
        if (text.isEmpty())
            record.copyFrom(receivedCopy, offset, width);
        return;
    }
    // The text is cut to width and then zero-filled, so every byte of the field is rewritten: with
    // width 8, "abc" becomes abc and five 0x00 bytes.
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    record.write(offset, field);
}

quint8 ListByte(int itemIndex)
{
    // 0xFF is kept for no choice, so index 255 and above map to it as well as -1, while 254 stays
    // 254.
    return itemIndex < 0 || itemIndex > 0xFE ? 0xFF : static_cast<quint8>(itemIndex);
}

std::optional<quint8> NumberByte(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are trimmed: " 12 " gives 12, while "256", "-1" and "1a" give nothing.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 0xFF)
        return std::nullopt;
    return static_cast<quint8>(value);
}

void TakeReadReply(ConfigRecord &record, ConfigRecord &receivedCopy, QByteArray reply)
{
    // The reply is a copy, so marking the letter and appending change nothing for the caller; a
    // reply too short to hold the letter is stored unmarked.
    if (reply.size() > RecordLayout::kReplyLetter)
        reply[RecordLayout::kReplyLetter] = 'G';
    // The appended 0x00 ends a short reply in the record. A 260-byte reply loses it to the
    // truncation, and a 100-byte reply writes 101 bytes and leaves bytes 101..259 as they were.
    reply.append('\0');
    reply.truncate(kRecordSize);
    record.write(0, reply);
    receivedCopy.write(0, reply);
}

QList<int> StoredDifferences(const ConfigRecord &written, const QByteArray &readBack)
{
    QList<int> offsets;
    for (int i = RecordLayout::kStoredFirst; i <= RecordLayout::kStoredLast; ++i) {
        // An offset past the end of a short read-back always counts as differing.
        if (i >= readBack.size() || static_cast<quint8>(readBack.at(i)) != written.at(i))
            offsets << i;
    }
    return offsets;
}

QByteArray StoredPassword(const ConfigRecord &record)
{
    const QByteArray field =
        record.slice(RecordLayout::kNewPassword, RecordLayout::kNewPasswordLength);
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

const QStringList &EditBoxNames()
{
    static const QStringList names{
        "edTimeOutR",   "edRetries", "edMac",      "VIpLocal",   "VPortaLocal", "VIpRemoto",
        "VPortaRemota", "VGateway",  "VSubnet",    "VLogin",     "VPassword",   "VCNPJ",
        "edConTelNet",  "edDelay",   "edTimeout0", "edTimeout1", "VSenhaAtual", "VNovaSenha"};
    return names;
}

bool AllEditsFilled(const QHash<QString, QString> &texts)
{
    for (const QString &name : EditBoxNames()) {
        if (texts.value(name).isEmpty())
            return false;
    }
    return true;
}

bool NewPasswordValid(const QByteArray &password)
{
    return password.size() == RecordLayout::kNewPasswordLength;
}

void StoreNewPassword(ConfigRecord &record, const QByteArray &password)
{
    QByteArray field = password.left(RecordLayout::kNewPasswordLength);
    // One byte more than the password length is written, so the field always ends in 0x00: with
    // length 6, "abc" is stored as abc and four zeros.
    field.append(QByteArray(RecordLayout::kNewPasswordLength + 1 - field.size(), '\0'));
    record.write(RecordLayout::kNewPassword, field);
}

namespace {

QByteArray withLeadingZeros(QByteArray text, int length)
{
    // Texts already long enough are returned unchanged.
    while (text.size() < length)
        text.prepend('0');
    return text;
}

void padSerialTimeout(ConfigRecord &record, const QString &box, const QByteArray &text)
{
    const TextField *field = RecordLayout::text(box);
    // A text already at the box's maximum length is left as the record holds it. Otherwise a 0x00
    // is added before padding, so with a width of 4, "5" is stored as '0','0','5',0x00.
    if (text.size() >= field->maxLength)
        return;
    record.write(field->offset, withLeadingZeros(text + '\0', field->width));
}

} // namespace

QByteArray PadForWrite(ConfigRecord &record, const PadTexts &texts)
{
    const TextField *timeOutR = RecordLayout::text("edTimeOutR");
    // Unlike the serial time-outs, this field gets no 0x00.
    if (texts.timeOutR.size() < timeOutR->width)
        record.write(timeOutR->offset, withLeadingZeros(texts.timeOutR, timeOutR->width));
    padSerialTimeout(record, "edTimeout0", texts.timeout0);
    padSerialTimeout(record, "edTimeout1", texts.timeout1);
    const TextField *retries = RecordLayout::text("edRetries");
    // Exactly one '0' is added whatever the shortfall, and the record's bytes are not touched
    // here.
    if (texts.retries.size() < retries->width)
        return '0' + texts.retries;
    return texts.retries;
}
