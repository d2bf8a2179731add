/*
 * Reads dotted IPv4 text strictly, digit by digit, into one host-order 32-bit value, and turns a
 * failed read into a Portuguese message naming the field. ipv4FieldProblem only calls parseIpv4,
 * so the message and the parser always agree on which texts pass.
 */
#include "platform/ipv4_text.h"

namespace {

constexpr int kOctets = 4;
constexpr int kMaxOctet = 255;
constexpr int kMaxDigits = 3;

} // namespace

std::optional<quint32> parseIpv4(QStringView text)
{
    quint32 address = 0;
    qsizetype at = 0;
    for (int octet = 0; octet < kOctets; ++octet) {
        if (octet > 0) {
            if (at >= text.size() || text[at] != u'.')
                return std::nullopt;
            ++at;
        }
        const qsizetype start = at;
        int value = 0;
        // At most three digits are taken, so "1234.0.0.0" stops on the fourth digit and the
        // following dot check fails.
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' &&
               at - start < kMaxDigits) {
            value = value * 10 + (text[at].unicode() - u'0');
            ++at;
        }
        const qsizetype digits = at - start;
        // "0" is a number; "00" or "010" are not read the same way everywhere.
        if (digits == 0 || value > kMaxOctet || (digits > 1 && text[start] == u'0'))
            return std::nullopt;
        address = address << 8 | quint32(value);
    }
    // Anything after the fourth octet, such as a port or a space, is refused.
    if (at != text.size())
        return std::nullopt;
    return address;
}

QString ipv4FieldProblem(const QString &fieldName, const QString &text)
{
    if (parseIpv4(text))
        return {};
    return QStringLiteral("%1 inválido: \"%2\".\r\nUse quatro números de 0 a 255 separados por "
                          "pontos, sem zeros à esquerda.")
        .arg(fieldName, text);
}
