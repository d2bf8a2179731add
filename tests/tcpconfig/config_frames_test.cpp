/*
 * Checks how request frames for the terminal are built byte for byte, how a reply is sorted into a
 * Reply meaning, and how ReplyAssembler turns bytes that arrive in pieces into whole replies. The
 * frame tests compare each builder against literal byte lists made with bytes(). The classify
 * cases form a parameter table run through one TEST_P. The assembler tests feed chunks in order
 * and check what comes out of feed() and flush(), and whether holding() still reports buffered
 * bytes. readReply builds a read reply of any length, so the assembler can be tried on full and
 * short records.
 */
#include "byte_list.h"
#include "tcpconfig/config_frames.h"

#include <gtest/gtest.h>

using ConfigFrames::Reply;

namespace {

// Builds a read reply of size bytes: 0x82 and 'F' first, the rest filled with 'r'. size must be at
// least 2 because indexes 0 and 1 are assigned. readReply(260) gives a full-length reply and
// readReply(120) a short one.
QByteArray readReply(int size)
{
    QByteArray reply(size, 'r');
    reply[0] = char(0x82);
    reply[1] = 'F';
    return reply;
}

} // namespace

// Each request starts with 0x82 and ends with 0x83. The last check shows that a payload containing
// 0x83 is copied unchanged, so that frame holds a second 0x83 before its own end byte.
TEST(RequestFrames, AreExactBytes)
{
    EXPECT_EQ(ConfigFrames::statusFrame(), bytes({0x82, 0x53, 0x83}));
    EXPECT_EQ(ConfigFrames::rebootFrame(), bytes({0x82, 0x42, 0x5A, 0x83}));
    EXPECT_EQ(ConfigFrames::readFrame("123456"),
              bytes({0x82, 0x4C, '1', '2', '3', '4', '5', '6', 0x83}));
    EXPECT_EQ(ConfigFrames::unlockFrame("ab"), bytes({0x82, 0x55, 0x57, 'a', 'b', 0x83}));
    // Password bytes go as they are: no length, no escaping.
    EXPECT_EQ(ConfigFrames::readFrame(bytes({0x83, 0xE9})), bytes({0x82, 0x4C, 0x83, 0xE9, 0x83}));
}

// Byte i holds 255 - i, so every byte differs from its neighbours and any shift or reorder would
// show. Byte 1 is then set to 'G', which is what makes the write frame equal the record itself.
TEST(RequestFrames, WriteAndLogoCarryTheWholeRecord)
{
    ConfigRecord record;
    for (int i = 0; i < kRecordSize; ++i)
        record.set(i, static_cast<quint8>(255 - i));
    record.set(1, 'G');
    const QByteArray write = ConfigFrames::writeFrame(record);
    const QByteArray logo = ConfigFrames::logoFrame(record);
    // Both frames are the bare record, 260 bytes, with no start or end byte wrapped around them.
    // The logo frame differs from the write frame only at index 1, where it has 'V'.
    ASSERT_EQ(write.size(), 260);
    ASSERT_EQ(logo.size(), 260);
    EXPECT_EQ(write, record.toBytes());
    EXPECT_EQ(logo.at(0), write.at(0));
    EXPECT_EQ(logo.at(1), 'V');
    EXPECT_EQ(logo.mid(2), write.mid(2));
}

// One row of the classify table: name labels the generated test, reply holds the raw bytes, and
// meaning is the Reply that classify must return.
struct ReplyCase
{
    const char *name;
    QByteArray reply;
    Reply meaning;
};

// gtest calls this to print a failing parameter, so a failure shows the case name instead of the
// struct's bytes.
void PrintTo(const ReplyCase &c, std::ostream *os)
{
    *os << c.name;
}

class ClassifyReply : public ::testing::TestWithParam<ReplyCase>
{
};

// Only the bytes at indexes 1 and 2 decide the result. "zSO" is StatusGood although its first byte
// is not 0x82. When the third byte is missing, each letter has its own default: "xS" is StatusBad,
// "\x82U" is UnlockRefused, "\x82G" is Written and "\x82L" is Ignored.
TEST_P(ClassifyReply, ByItsSecondAndThirdBytes)
{
    EXPECT_EQ(ConfigFrames::classify(GetParam().reply), GetParam().meaning);
}

// The reboot case is split into "\x82" "B" because B is a hex digit, and "\x82B" would be read as
// a single escape. The letters used in the other cases are not hex digits, so those strings need
// no split.
INSTANTIATE_TEST_SUITE_P(
    Replies, ClassifyReply,
    ::testing::Values(ReplyCase{"statusGood", "\x82SO\x83", Reply::StatusGood},
                      ReplyCase{"statusBad", "\x82SN\x83", Reply::StatusBad},
                      ReplyCase{"statusWithoutOutcome", "xS", Reply::StatusBad},
                      ReplyCase{"record", readReply(260), Reply::Record},
                      ReplyCase{"readRefused", "\x82LN\x83", Reply::ReadRefused},
                      ReplyCase{"readOtherOutcome", "\x82LO\x83", Reply::Ignored},
                      ReplyCase{"readWithoutOutcome", "\x82L", Reply::Ignored},
                      ReplyCase{"unlocked", "\x82UO\x83", Reply::Unlocked},
                      ReplyCase{"unlockRefused", "\x82UN\x83", Reply::UnlockRefused},
                      ReplyCase{"unlockWithoutOutcome", "\x82U", Reply::UnlockRefused},
                      ReplyCase{"written", "\x82GO\x83", Reply::Written},
                      ReplyCase{"writtenWithoutOutcome", "\x82G", Reply::Written},
                      ReplyCase{"writeRefused", "\x82GN\x83", Reply::WriteRefused},
                      ReplyCase{"rebootRefused",
                                "\x82"
                                "B",
                                Reply::RebootRefused},
                      ReplyCase{"unknownLetter", "\x82XO\x83", Reply::Ignored},
                      ReplyCase{"oneByte", "S", Reply::Ignored},
                      ReplyCase{"firstByteNotLooked", "zSO", Reply::StatusGood}),
    [](const auto &info) { return std::string(info.param.name); });

// A 260-byte reply is fed as 1, 100, 100 and 60 bytes. Nothing comes out until byte 260 arrives;
// then the whole reply comes out as one item and holding() turns false.
TEST(ReplyAssembler, ReadReplyInPiecesIsOneReply)
{
    ReplyAssembler assembler;
    const QByteArray whole = readReply(260);
    EXPECT_TRUE(assembler.feed(whole.left(1)).isEmpty());
    EXPECT_TRUE(assembler.feed(whole.mid(1, 100)).isEmpty());
    // A 'G' inside the record must not be taken for a write reply.
    EXPECT_TRUE(assembler.feed(whole.mid(101, 100)).isEmpty());
    EXPECT_TRUE(assembler.holding());
    const QList<QByteArray> replies = assembler.feed(whole.mid(201));
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first(), whole);
    EXPECT_FALSE(assembler.holding());
}

// A 120-byte read reply never reaches full length, so feed() keeps all of it. flush() hands back
// exactly what is held and leaves the assembler empty.
TEST(ReplyAssembler, ShortReadReplyComesOutWhenTheTerminalFallsSilent)
{
    ReplyAssembler assembler;
    EXPECT_TRUE(assembler.feed(readReply(120)).isEmpty());
    EXPECT_EQ(assembler.flush(), readReply(120));
    EXPECT_FALSE(assembler.holding());
}

// A status reply comes out in the same feed that brings it. A lone 0x82 is held, and the unlock
// reply comes out whole once its remaining bytes arrive. An empty feed gives nothing.
TEST(ReplyAssembler, OtherRepliesPassAsTheyArrive)
{
    ReplyAssembler assembler;
    EXPECT_EQ(assembler.feed("\x82SO\x83"), QList<QByteArray>{"\x82SO\x83"});
    EXPECT_EQ(assembler.feed("\x82"), QList<QByteArray>{});
    EXPECT_EQ(assembler.feed("UO\x83"), QList<QByteArray>{"\x82UO\x83"});
    EXPECT_EQ(assembler.feed(""), QList<QByteArray>{});
}

// Bytes that follow a full 260-byte read reply in the same feed are discarded: the trailing write
// reply never comes out and nothing stays held.
TEST(ReplyAssembler, BytesPastAFullRecordAreDropped)
{
    ReplyAssembler assembler;
    QByteArray data = readReply(260) + "\x82GO\x83";
    const QList<QByteArray> replies = assembler.feed(data);
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first(), readReply(260));
    EXPECT_FALSE(assembler.holding());
}
