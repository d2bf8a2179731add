#include "peripherals/biometric_decoder.h"

#include "platform/control_bytes.h"

#include <QList>

namespace BiometricDecoder {

namespace {

using namespace ControlBytes;
constexpr int kLetters = 2; // after "BIO:"
constexpr int kInputs = 4;  // after "EDS:"

const QByteArray kTec = "TEC:";
const QByteArray kBio = "BIO:";
const QByteArray kCp1 = "CP1:";
const QByteArray kCp2 = "CP2:";
const QByteArray kEds = "EDS:";
const QByteArray kSds = "SDS:";
const QList<QByteArray> kPrefixes = {kTec, kBio, kCp1, kCp2, kEds, kSds};

bool isKey(char c)
{
    return c == kBs || c == kLf || c == kCr || c == kEsc || c == ',' || c == '.' ||
           (c >= '0' && c <= '9') || c == kDel;
}

bool startsAt(const QByteArray &chunk, qsizetype pos, const QByteArray &prefix)
{
    return QByteArrayView(chunk).sliced(pos).startsWith(prefix);
}

// Where the next known message starts at or after pos; the chunk's end when none.
qsizetype nextPrefix(const QByteArray &chunk, qsizetype pos)
{
    qsizetype next = chunk.size();
    for (const QByteArray &prefix : kPrefixes) {
        const qsizetype at = chunk.indexOf(prefix, pos);
        if (at >= 0 && at < next)
            next = at;
    }
    return next;
}

} // namespace

QByteArray keyCellText(const QByteArray &collected)
{
    if (collected == QByteArray(1, kEsc) || collected == QByteArray(1, kDel))
        return "Del";
    if (collected == QByteArray(1, kCr))
        return "Cr";
    if (collected == QByteArray(1, kBs))
        return "Bs";
    return collected;
}

Result decode(const QByteArray &chunk)
{
    Result r;
    qsizetype pos = 0;
    while (pos < chunk.size()) {
        if (startsAt(chunk, pos, kTec)) {
            pos += kTec.size();
            while (pos < chunk.size() && isKey(chunk.at(pos)))
                r.returned += chunk.at(pos++);
            r.lastText = keyCellText(r.returned);
        } else if (startsAt(chunk, pos, kBio)) {
            pos += kBio.size();
            const QByteArray letters = chunk.mid(pos, kLetters);
            pos += letters.size();
            if (letters == "SD") {
                r.reader = kReleased;
            } else if (letters == "NA") {
                r.reader = kFailure;
            } else if (letters == "TP") {
                r.reader = kTemplate;
                r.fingerprintTemplate = chunk.mid(pos);
                pos = chunk.size();
            }
        } else if (startsAt(chunk, pos, kCp1) || startsAt(chunk, pos, kCp2)) {
            const bool first = startsAt(chunk, pos, kCp1);
            pos += kCp1.size();
            // A card whose ETX has not come yet runs to the end of the chunk.
            qsizetype end = chunk.indexOf(kEtx, pos);
            if (end < 0)
                end = chunk.size();
            const QByteArray card = chunk.mid(pos, end - pos);
            pos = std::min(end + 1, chunk.size());
            r.cards = first ? Cards{card, {}} : Cards{{}, card};
            r.returned = card;
        } else if (startsAt(chunk, pos, kEds)) {
            pos += kEds.size();
            // A message cut short changes only the inputs it carries.
            for (int i = 0; i < kInputs && pos < chunk.size(); ++i)
                r.inputs[i] = chunk.at(pos++) == '0' ? kLevel0 : kLevel1;
        } else {
            // "SDS:" has no meaning of its own yet: its first character is
            // dropped and what follows reads as text.
            if (startsAt(chunk, pos, kSds))
                ++pos;
            const qsizetype end = nextPrefix(chunk, pos);
            r.returned += chunk.mid(pos, end - pos);
            r.lastText = r.returned;
            pos = end;
        }
    }
    return r;
}

} // namespace BiometricDecoder
