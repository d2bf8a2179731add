/*
 * Converts between command text with bracketed decimal codes and raw bytes. decode copies the text
 * between groups unchanged, and encode brackets every byte outside the printable range.
 */
#include "peripherals/decimal_notation.h"

namespace DecimalNotation {

std::optional<QByteArray> decode(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf('<', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf('>', open + 1);
        if (close < 0)
            break;
        out.append(text.constData() + pos, open - pos);
        if (close > open + 1) {
            // The value is only needed modulo 256, so arbitrarily long digit runs
            // cannot overflow.
            unsigned code = 0;
            for (qsizetype i = open + 1; i < close; ++i) {
                const char c = text.at(i);
                if (c < '0' || c > '9')
                    return std::nullopt;
                // Reducing after each digit keeps the value below 256: for "<283>" the steps are
                // 2, 28, then 283 mod 256 = 27.
                code = (code * 10 + unsigned(c - '0')) % 256;
            }
            out.append(char(code));
        }
        pos = close + 1;
    }
    out.append(text.constData() + pos, text.size() - pos);
    return out;
}

QByteArray encode(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        // Space and '~' are the bounds that stay as themselves.
        if (code < 32 || code > 126) {
            out.append('<');
            out.append(QByteArray::number(code));
            out.append('>');
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace DecimalNotation
