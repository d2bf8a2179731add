/*
 * Feeds BiometricDecoder::decode single chunks and checks every field of the Result it returns. A
 * chunk may carry several tagged messages one after another: EDS: sets the four input levels, CP1:
 * and CP2: carry a card number ended by ETX or by the chunk's end, TEC: carries key text, and BIO:
 * carries a reader state or a fingerprint template. Bytes outside any message count as text. Each
 * case in the table pins down one of these rules, such as a card replacing the bytes returned so
 * far.
 */
#include "peripherals/biometric_decoder.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using namespace BiometricDecoder;

// One chunk and everything decode must report for it; an empty optional marks a field the chunk
// must leave unset.
struct DecodeCase
{
    const char *name;
    QByteArray chunk;
    // The bytes decode passes back as typed data: key text, plain text and card numbers.
    QByteArray returned;
    std::optional<QString> reader;
    std::optional<Cards> cards;
    // One level per input, in the order the EDS digits give them.
    std::array<std::optional<QString>, 4> inputs;
    // The returned bytes as they stood after the last key or text, so a later card leaves it at 12
    // in cardReplacesCollectedText.
    std::optional<QByteArray> lastText;
    std::optional<QByteArray> fingerprintTemplate;
};

void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class BiometricDecoderTest : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(BiometricDecoderTest, Decodes)
{
    const DecodeCase &c = GetParam();
    const Result r = decode(c.chunk);
    // Hex with spaces keeps control bytes such as ETX or NUL readable in a failure message.
    EXPECT_EQ(r.returned.toHex(' '), c.returned.toHex(' '));
    EXPECT_EQ(r.reader, c.reader);
    // Stops the test before cards is dereferenced when only one side has a value.
    ASSERT_EQ(r.cards.has_value(), c.cards.has_value());
    if (c.cards) {
        EXPECT_EQ(r.cards->cp1, c.cards->cp1);
        EXPECT_EQ(r.cards->cp2, c.cards->cp2);
    }
    EXPECT_EQ(r.inputs, c.inputs);
    EXPECT_EQ(r.lastText, c.lastText);
    EXPECT_EQ(r.fingerprintTemplate, c.fingerprintTemplate);
}

// All four inputs unset, for chunks that carry no EDS message.
const std::array<std::optional<QString>, 4> kNoInputs{};

// keyEsc and keyDel both give Del. In severalInOneChunk the card 42 is followed by the key text
// 5xyz, so returned and lastText both read 425xyz. In cardWithoutEtx the card swallows TEC:1
// because no ETX ends it.
INSTANTIATE_TEST_SUITE_P(
    Messages, BiometricDecoderTest,
    ::testing::Values(
        DecodeCase{"inputs", "EDS:0101", "", {}, {}, {kLevel0, kLevel1, kLevel0, kLevel1}, {}, {}},
        DecodeCase{"inputsCutShort", "EDS:1", "", {}, {}, {kLevel1, {}, {}, {}}, {}, {}},
        DecodeCase{
            "cardReader1", "CP1:12345\x03", "12345", {}, Cards{"12345", ""}, kNoInputs, {}, {}},
        DecodeCase{"cardReader2", "CP2:777\x03", "777", {}, Cards{"", "777"}, kNoInputs, {}, {}},
        // Without its ETX the card runs to the chunk's end.
        DecodeCase{"cardWithoutEtx",
                   "CP1:98TEC:1",
                   "98TEC:1",
                   {},
                   Cards{"98TEC:1", ""},
                   kNoInputs,
                   {},
                   {}},
        DecodeCase{"keyCr", "TEC:\r", "\r", {}, {}, kNoInputs, "Cr", {}},
        DecodeCase{"keyBs", "TEC:\b", "\b", {}, {}, kNoInputs, "Bs", {}},
        DecodeCase{"keyEsc", "TEC:\x1b", "\x1b", {}, {}, kNoInputs, "Del", {}},
        DecodeCase{"keyDel", "TEC:\x7f", "\x7f", {}, {}, kNoInputs, "Del", {}},
        DecodeCase{"keyDigits", "TEC:12.5", "12.5", {}, {}, kNoInputs, "12.5", {}},
        DecodeCase{"readerReleased", "BIO:SD", "", kReleased, {}, kNoInputs, {}, {}},
        DecodeCase{"readerFailure", "BIO:NA", "", kFailure, {}, kNoInputs, {}, {}},
        DecodeCase{"readerOtherLetters", "BIO:XYTEC:1", "1", {}, {}, kNoInputs, "1", {}},
        DecodeCase{"template",
                   "TEC:1BIO:TPFMR\0\x01\x02"_ba,
                   "1",
                   kTemplate,
                   {},
                   kNoInputs,
                   "1",
                   "FMR\0\x01\x02"_ba},
        DecodeCase{"emptyTemplate", "BIO:TP", "", kTemplate, {}, kNoInputs, {}, ""},
        DecodeCase{"text", "hello", "hello", {}, {}, kNoInputs, "hello", {}},
        DecodeCase{"textThenMessage",
                   "abcEDS:0000",
                   "abc",
                   {},
                   {},
                   {kLevel0, kLevel0, kLevel0, kLevel0},
                   "abc",
                   {}},
        DecodeCase{"severalInOneChunk",
                   "BIO:NAEDS:1100CP1:42\x03TEC:5xyz",
                   "425xyz",
                   kFailure,
                   Cards{"42", ""},
                   {kLevel1, kLevel1, kLevel0, kLevel0},
                   "425xyz",
                   {}},
        DecodeCase{"cardReplacesCollectedText",
                   "TEC:12CP2:9\x03",
                   "9",
                   {},
                   Cards{"", "9"},
                   kNoInputs,
                   "12",
                   {}},
        DecodeCase{"outputStatesReadAsText", "SDS:11", "DS:11", {}, {}, kNoInputs, "DS:11", {}},
        DecodeCase{"empty", "", "", {}, {}, kNoInputs, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
