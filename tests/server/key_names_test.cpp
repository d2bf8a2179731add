/*
 * Checks KeyName, which names a chunk that is exactly one arrow or function key as a short code
 * followed by a space and returns any other chunk unchanged.
 */
#include "server/key_names.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct KeyCase
{
    const char *name;
    QByteArray data;
    QByteArray echoed;
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyNameTable : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P(KeyNameTable, ChunkIsEchoedAs)
{
    EXPECT_EQ(KeyName(GetParam().data), GetParam().echoed);
}

// Arrows map C to D and D to E, so right is SD and left is SE. Bytes 0x80 to 0x89 are F0 to F9,
// and ESC O with P to S, t to x or l gives F1 to F10, with l as F8. The match is case sensitive,
// so ESC O T passes through while ESC O t is F5.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNameTable,
    ::testing::Values(KeyCase{"up", "\x1b[A", "SA "}, KeyCase{"down", "\x1b[B", "SB "},
                      KeyCase{"right", "\x1b[C", "SD "}, KeyCase{"left", "\x1b[D", "SE "},
                      KeyCase{"f0Byte", "\x80", "F0 "}, KeyCase{"f1Byte", "\x81", "F1 "},
                      KeyCase{"f5Byte", "\x85", "F5 "}, KeyCase{"f9Byte", "\x89", "F9 "},
                      KeyCase{"f1Escape", "\x1bOP", "F1 "}, KeyCase{"f2Escape", "\x1bOQ", "F2 "},
                      KeyCase{"f3Escape", "\x1bOR", "F3 "}, KeyCase{"f4Escape", "\x1bOS", "F4 "},
                      KeyCase{"f5Escape", "\x1bOt", "F5 "}, KeyCase{"f6Escape", "\x1bOu", "F6 "},
                      KeyCase{"f7Escape", "\x1bOv", "F7 "}, KeyCase{"f8Escape", "\x1bOl", "F8 "},
                      KeyCase{"f9Escape", "\x1bOw", "F9 "}, KeyCase{"f10Escape", "\x1bOx", "F10 "},
                      // Only a chunk that is exactly one key is named.
                      KeyCase{"letter", "a", "a"}, KeyCase{"byte8A", "\x8a", "\x8a"},
                      KeyCase{"upTwice", "\x1b[A\x1b[A", "\x1b[A\x1b[A"},
                      KeyCase{"upThenLetter", "\x1b[Ax", "\x1b[Ax"},
                      KeyCase{"unknownEscapeO", "\x1bOy", "\x1bOy"},
                      KeyCase{"upperCaseT", "\x1bOT", "\x1bOT"}, KeyCase{"empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
