/*
 * Checks the CP1252 converter in both directions. Every byte the C library's iconv converter
 * defines must decode to the same character, and the five bytes it leaves undefined map to the
 * control character of the same value. All 256 bytes must survive a round trip with no two sharing
 * a character. Characters outside the table encode as a single '?', including surrogate pairs,
 * lone surrogates and U+0080.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>

namespace {

// The C library's own CP1252 converter, as an independent reference; nullopt
// for the bytes it does not define.
std::optional<char32_t> referenceDecode(unsigned char byte)
{
    // Opens a fresh converter for each byte so no state carries over between calls; it is closed
    // before either return.
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char *inPtr = in;
    char *outPtr = reinterpret_cast<char *>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // An error, or output shorter than the four bytes of one UTF-32 code point, counts as
    // undefined.
    if (rc == static_cast<size_t>(-1) || outLeft != 0)
        return std::nullopt;
    // Assembles the four little-endian bytes into one code point.
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

// Lets the comparison test skip when iconv_open fails because the library lacks this encoding.
bool referenceAvailable()
{
    iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

} // namespace

TEST(Cp1252, DecodesEveryDefinedByteLikeTheSystemConverter)
{
    if (!referenceAvailable())
        GTEST_SKIP() << "the C library has no CP1252 converter to compare with";
    int compared = 0;
    for (int b = 0; b < 256; ++b) {
        const auto expected = referenceDecode(static_cast<unsigned char>(b));
        if (!expected)
            continue;
        ++compared;
        EXPECT_EQ(Cp1252::toUnicode(static_cast<char>(b)).unicode(), *expected)
            << "byte 0x" << std::hex << b;
    }
    // Everything but the five undefined bytes was compared.
    EXPECT_EQ(compared, 251);
}

TEST(Cp1252, UndefinedBytesBecomeTheSameValuedControl)
{
    // Each undefined byte b decodes to the character with value b, and that character encodes back
    // to b, so these bytes stay reversible too.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(Cp1252::toUnicode(static_cast<char>(b)).unicode(), b) << int(b);
        EXPECT_EQ(static_cast<unsigned char>(Cp1252::fromUnicode(QChar(char16_t(b)))), b);
    }
}

TEST(Cp1252, AllByteValuesRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp1252::toUnicode(all);
    // One character per byte: no byte decodes to a surrogate pair or to nothing.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::fromUnicode(text), all);
    // Distinct bytes give distinct characters, so no two bytes collapse.
    QSet<QChar> seen(text.begin(), text.end());
    EXPECT_EQ(seen.size(), 256);
}

TEST(Cp1252, PortugueseTextIsOneBytePerCharacter)
{
    // Accented letters, the euro sign, the dash and the curly quotes each become exactly one byte.
    // The literal is split after \x80 so the following '5' is not read as part of the hex escape.
    const QString text = QStringLiteral("Configuração Não €5 – “ok”");
    const QByteArray bytes = Cp1252::fromUnicode(text);
    EXPECT_EQ(bytes, QByteArray("Configura\xE7\xE3o N\xE3o \x80"
                                "5 \x96 \x93ok\x94"));
    EXPECT_EQ(Cp1252::toUnicode(bytes), text);
}

struct UnmappableCase
{
    const char *name;
    QString text;
    QByteArray bytes;
};

void PrintTo(const UnmappableCase &c, std::ostream *os)
{
    *os << c.name;
}

class Cp1252Unmappable : public ::testing::TestWithParam<UnmappableCase>
{
};

TEST_P(Cp1252Unmappable, BecomesQuestionMark)
{
    EXPECT_EQ(Cp1252::fromUnicode(GetParam().text), GetParam().bytes);
}

// Any character without a CP1252 byte becomes exactly one '?', whatever its UTF-16 length.
INSTANTIATE_TEST_SUITE_P(
    Cp1252Characters, Cp1252Unmappable,
    ::testing::Values(
        UnmappableCase{"cjk", QStringLiteral("a日本b"), "a??b"},
        UnmappableCase{"latinExtended", QStringLiteral("Ā"), "?"},
        // U+0080 is not the euro sign's byte: 0x80 holds the euro.
        UnmappableCase{"c1ControlWithDefinedByte", QString(QChar(char16_t(0x80))), "?"},
        // One character outside the basic plane is one '?', not two.
        UnmappableCase{"surrogatePair", QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y"},
        UnmappableCase{"loneSurrogate", QString(QChar(char16_t(0xD800))), "?"}),
    [](const auto &info) { return std::string(info.param.name); });
