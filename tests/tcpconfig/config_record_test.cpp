/*
 * Tests for the byte-level configuration record and the helpers around it. They cover the bounds
 * of ConfigRecord itself, how StoreTextField and PadForWrite put box texts into fixed-width
 * fields, and how ShownFieldText reads them back. They also cover how TakeReadReply copies a
 * reply, the RecordLayout tables, the step list ShowRecordSteps builds to fill the window, the
 * built-in DefaultRecord, and StoredDifferences for checking a read-back. Most tests start from
 * the patterned record and compare against an untouched copy, so any byte a helper writes outside
 * its field shows up as a mismatch.
 */
#include "byte_list.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_record.h"
#include "tcpconfig/default_config.h"
#include "tcpconfig/show_record.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Gives each byte the value i*7+3 cut to 8 bits, so byte 0 is 3, byte 1 is 10 and byte 37 is 262
// mod 256 = 6. Neighbouring bytes differ and no field starts all zero, so a stray write or a stray
// zero is visible.
ConfigRecord patterned()
{
    ConfigRecord record;
    for (int i = 0; i < kRecordSize; ++i)
        record.set(i, static_cast<quint8>(i * 7 + 3));
    return record;
}

} // namespace

TEST(ConfigRecord, OffsetsOutsideTheRecordAreRefused)
{
    ConfigRecord record;
    // 260 is one past the last offset (kRecordSize - 2 is named "byte 258" further down). set and
    // at throw here rather than clamp.
    EXPECT_THROW(record.set(260, 1), std::out_of_range);
    EXPECT_THROW((void)record.at(-1), std::out_of_range);
    // write clips instead of throwing. From offset 258 only two bytes remain, so "ab" lands and
    // "cd" is lost, and slice likewise returns only the two bytes that exist though 10 are asked
    // for.
    record.write(258, "abcd"); // what does not fit is dropped
    EXPECT_EQ(record.slice(258, 10), QByteArray("ab"));
}

// One row of the StoreTextField table. loading says whether a received record is being shown at
// the time, and text is what the box holds when its handler stores it.
struct StoreCase
{
    const char *name;
    bool loading;
    QByteArray text;
    QByteArray expected; // the field's 5 bytes afterwards
};

// Lets gtest name a failing case by its name instead of dumping the struct.
void PrintTo(const StoreCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoreTextFieldTest : public ::testing::TestWithParam<StoreCase>
{
};

TEST_P(StoreTextFieldTest, StoresTheFieldAndNothingElse)
{
    const StoreCase &c = GetParam();
    ConfigRecord received;
    // The marker in the received copy differs from the patterned bytes, so the loading cases can
    // tell a restore from the received copy apart from "nothing changed".
    received.write(36, "RECVD");
    ConfigRecord record = patterned();
    // expected is the whole patterned record with only bytes 36..40 replaced, so comparing whole
    // records also proves no byte outside the field moved.
    ConfigRecord expected = record;
    expected.write(36, c.expected);

    StoreTextField(record, received, c.loading, 36, 5, c.text);

    EXPECT_EQ(record, expected);
}

// Outside loading, text shorter than the width is zero-filled, text of exact width gets no
// terminating zero, and longer text is cut to the width. While loading, an emptied box copies the
// field back from the received record, and typed text leaves the record as it was.
INSTANTIATE_TEST_SUITE_P(
    Rules, StoreTextFieldTest,
    ::testing::Values(StoreCase{"shortTextIsZeroFilled", false, "23", bytes({'2', '3', 0, 0, 0})},
                      StoreCase{"exactWidthHasNoZero", false, "12345", "12345"},
                      StoreCase{"longTextIsCut", false, "1234567", "12345"},
                      StoreCase{"emptyTextZeroesTheField", false, "", QByteArray(5, '\0')},
                      StoreCase{"emptiedWhileLoadingTakesReceivedBytes", true, "", "RECVD"},
                      StoreCase{"typedWhileLoadingChangesNothing", true, "999",
                                patterned().slice(36, 5)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextFields, IpAddressShownWithoutZerosAndShortenedOnTyping)
{
    ConfigRecord record = patterned();
    // VIpLocal is 16 bytes at offset 20; the address fills 13 of them and the three trailing zeros
    // are not part of the shown text.
    record.write(20, QByteArray("192.168.0.100") + QByteArray(3, '\0'));
    EXPECT_EQ(ShownFieldText(record, "VIpLocal"), QByteArray("192.168.0.100"));

    const TextField *ip = RecordLayout::text("VIpLocal");
    ConfigRecord before = record;
    // Storing an 11-character address over a 13-character one must zero bytes 31..35 that the old
    // text used, and may touch nothing outside the field's bytes 20..35.
    StoreTextField(record, ConfigRecord(), false, ip->offset, ip->width, "192.168.0.1");
    EXPECT_EQ(record.slice(20, 11), QByteArray("192.168.0.1"));
    EXPECT_EQ(record.slice(31, 5), QByteArray(5, '\0'));
    EXPECT_EQ(record.slice(0, 20), before.slice(0, 20));
    EXPECT_EQ(record.slice(36, 224), before.slice(36, 224));
}

// Two reading rules apply. The 16-wide VLogin drops every zero wherever it sits (a,0,b,c,0,d reads
// "abcd"), while the short fields end at their first zero, so edDelay starting with a zero reads
// empty. edTimeout0 is 4 bytes at 134, but only its first 3 are shown.
TEST(TextFields, WideFieldsDropEveryZeroShortFieldsStopAtTheFirst)
{
    ConfigRecord record;
    record.write(194, bytes({'a', 0, 'b', 'c', 0, 'd'})); // VLogin, 16 wide
    record.write(102, bytes({'7', 0}));                   // edRetries
    record.write(108, bytes({0, '9'}));                   // edDelay
    record.write(134, bytes({'1', '2', '3', '4'}));       // edTimeout0: 3 of 4 shown
    record.write(138, bytes({'5', 0, '6', 0}));           // edTimeout1
    EXPECT_EQ(ShownFieldText(record, "VLogin"), QByteArray("abcd"));
    EXPECT_EQ(ShownFieldText(record, "edRetries"), QByteArray("7"));
    EXPECT_EQ(ShownFieldText(record, "edDelay"), QByteArray());
    EXPECT_EQ(ShownFieldText(record, "edTimeout0"), QByteArray("123"));
    EXPECT_EQ(ShownFieldText(record, "edTimeout1"), QByteArray("5"));
}

// texts are the four box texts stored before padding. offset and expected give the bytes of the
// one field under test after PadForWrite, and retriesShown is the retries text PadForWrite
// returns.
struct PadCase
{
    const char *name;
    PadTexts texts;
    int offset;
    QByteArray expected;
    QByteArray retriesShown;
};

void PrintTo(const PadCase &c, std::ostream *os)
{
    *os << c.name;
}

class PadForWriteTest : public ::testing::TestWithParam<PadCase>
{
};

// The boxes' change handlers have stored each text before the write; PadForWrite
// then completes what is short.
TEST_P(PadForWriteTest, CompletesShortNumbers)
{
    const PadCase &c = GetParam();
    ConfigRecord record = patterned();
    // Stores a text the way a box's change handler does outside loading, using the width and
    // offset from the box's layout entry.
    const auto store = [&record](const char *box, const QByteArray &text) {
        const TextField *field = RecordLayout::text(box);
        StoreTextField(record, ConfigRecord(), false, field->offset, field->width, text);
    };
    store("edTimeOutR", c.texts.timeOutR);
    store("edTimeout0", c.texts.timeout0);
    store("edTimeout1", c.texts.timeout1);
    store("edRetries", c.texts.retries);

    // PadForWrite runs after the stores, so it sees the zero-filled short texts StoreTextField
    // left and pads the numbers with leading '0' in the record.
    const QByteArray retries = PadForWrite(record, c.texts);

    EXPECT_EQ(record.slice(c.offset, c.expected.size()), c.expected);
    EXPECT_EQ(retries, c.retriesShown);
}

// In these cases serial time-out "7" becomes "007" and keeps its fourth byte zero, and network
// time-out "20" becomes "0020" over all 4 bytes at 98. Retries "5" is returned as "05" while bytes
// 102..103 still hold '5',0, so the padded retries text is only returned, not written.
INSTANTIATE_TEST_SUITE_P(
    Fields, PadForWriteTest,
    ::testing::Values(
        PadCase{"serialTimeoutOneDigit",
                {"2000", "7", "000", "05"},
                134,
                bytes({'0', '0', '7', 0}),
                "05"},
        PadCase{"serialTimeoutThreeDigits",
                {"2000", "250", "000", "05"},
                134,
                bytes({'2', '5', '0', 0}),
                "05"},
        PadCase{"serialTimeoutOneTwoDigits",
                {"2000", "000", "42", "05"},
                138,
                bytes({'0', '4', '2', 0}),
                "05"},
        PadCase{"networkTimeoutTwoDigits", {"20", "000", "000", "05"}, 98, "0020", "05"},
        PadCase{"networkTimeoutFull", {"4000", "000", "000", "05"}, 98, "4000", "05"},
        PadCase{"retriesOneDigit", {"2000", "000", "000", "5"}, 102, bytes({'5', 0}), "05"},
        PadCase{"retriesTwoDigits", {"2000", "000", "000", "12"}, 102, "12", "12"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ReadReply, ShortReplySetsItsBytesOneZeroAndKeepsTheRest)
{
    ConfigRecord record = patterned();
    ConfigRecord received = patterned();
    // A 10-byte reply. TakeReadReply copies it to offsets 0..9 with byte 1 turned from 'F' into
    // 'G', writes one zero at offset 10, and leaves 11..259 as they were.
    const QByteArray reply = QByteArray("\x82"
                                        "Fabcdefgh");

    TakeReadReply(record, received, reply);

    QByteArray expected = reply;
    expected[1] = 'G';
    expected.append('\0');
    EXPECT_EQ(record.slice(0, expected.size()), expected);
    EXPECT_EQ(record.slice(11, 249), patterned().slice(11, 249));
    // Both records started patterned, so equality shows received was given exactly the same bytes
    // as record.
    EXPECT_EQ(received, record);
}

// A 300-byte reply is cut at 260 bytes: byte 259 takes an 'x' and the other 40 are dropped without
// error, while 'F' at byte 1 again turns into 'G'.
TEST(ReadReply, AtMost260BytesAreTaken)
{
    ConfigRecord record;
    ConfigRecord received;
    QByteArray reply(300, 'x');
    reply[1] = 'F';
    TakeReadReply(record, received, reply);
    EXPECT_EQ(record.at(1), 'G');
    EXPECT_EQ(record.at(259), 'x');
}

// AllEditsFilled looks only at the 18 names EditBoxNames lists. A listed name that is missing from
// the hash fails the same way as an empty text, and other keys such as IpTerm are ignored.
TEST(AllEditsFilled, EveryListedBoxMustHoldText)
{
    QHash<QString, QString> texts;
    for (const QString &name : EditBoxNames())
        texts.insert(name, QStringLiteral("x"));
    texts.insert(QStringLiteral("IpTerm"), QString()); // not examined
    EXPECT_TRUE(AllEditsFilled(texts));
    EXPECT_EQ(EditBoxNames().size(), 18);
    for (const QString &name : EditBoxNames()) {
        QHash<QString, QString> missingOne = texts;
        missingOne[name].clear();
        EXPECT_FALSE(AllEditsFilled(missingOne)) << name.toStdString();
        missingOne.remove(name);
        EXPECT_FALSE(AllEditsFilled(missingOne)) << name.toStdString();
    }
}

// Only a length of exactly 6 is accepted, with any characters including space and symbols.
// StoreNewPassword writes the six at 170..175 and a zero at 176, touching neither 169 nor 177.
TEST(NewPassword, SixCharactersOfAnyKindGoTo170With0x00After)
{
    EXPECT_TRUE(NewPasswordValid("a1*Z 9"));
    EXPECT_FALSE(NewPasswordValid("12345"));
    EXPECT_FALSE(NewPasswordValid("1234567"));
    ConfigRecord record = patterned();
    StoreNewPassword(record, "a1*Z 9");
    EXPECT_EQ(record.slice(170, 7), QByteArray("a1*Z 9") + '\0');
    EXPECT_EQ(record.at(169), patterned().at(169));
    EXPECT_EQ(record.at(177), patterned().at(177));
}

// ListByte stores a list position as the byte itself, with -1 (no selection) stored as 0xFF.
// NumberByte accepts only decimal text that fits 0..255, and a leading zero is allowed. Empty
// text, letters, 256 and negatives give no value.
TEST(ListBytes, PositionOrNoChoiceAndNumbers)
{
    EXPECT_EQ(ListByte(0), 0);
    EXPECT_EQ(ListByte(7), 7);
    EXPECT_EQ(ListByte(-1), 0xFF);
    EXPECT_EQ(NumberByte("07"), std::optional<quint8>(7));
    EXPECT_EQ(NumberByte("99"), std::optional<quint8>(99));
    EXPECT_EQ(NumberByte("abc"), std::nullopt);
    EXPECT_EQ(NumberByte(""), std::nullopt);
    EXPECT_EQ(NumberByte("256"), std::nullopt);
    EXPECT_EQ(NumberByte("-1"), std::nullopt);
}

// Every list and flag claims one byte and every text field claims its width, and no byte may be
// claimed twice. The separate list of uninterpreted offsets is then compared whole, in ascending
// order.
TEST(RecordLayout, FieldsDoNotOverlapAndTheRestIsCarried)
{
    std::set<int> seen;
    const auto claim = [&seen](int offset, int width, const QString &name) {
        for (int i = offset; i < offset + width; ++i)
            EXPECT_TRUE(seen.insert(i).second) << name.toStdString() << " overlaps at " << i;
    };
    for (const ListField &f : RecordLayout::lists())
        claim(f.offset, 1, f.name);
    for (const TextField &f : RecordLayout::texts())
        claim(f.offset, f.width, f.name);
    for (const FlagField &f : RecordLayout::flags())
        claim(f.offset, 1, f.name);

    // The bytes the window never reads or writes, as the terminal's layout lists them.
    QList<int> carried{14, 106, 112, 113, 126, 127, 128, 129, 132};
    // The nine single bytes above, 26 bytes from 144..169, byte 177 and 18 bytes from 242..259
    // make 54 offsets.
    for (int i = 144; i <= 169; ++i)
        carried << i;
    carried << 177;
    for (int i = 242; i <= 259; ++i)
        carried << i;
    EXPECT_EQ(RecordLayout::uninterpretedOffsets(), carried);
}

// With a server mode and the radio byte set, the steps include the radio lists cbNumTerm,
// cbCanalBase and cbTaxa, which are absent when the radio byte is zero. The full order then has 48
// controls.
TEST(ShowRecord, StepsFollowTheFixedOrder)
{
    ConfigRecord record;
    record.set(RecordLayout::kConnectionMode, RecordLayout::ModeServer);
    record.set(RecordLayout::kRadio, 1);
    QStringList order;
    for (const ShowStep &step : ShowRecordSteps(record))
        order << step.control;
    const QStringList expected{"edTimeOutR",
                               "cbVelocidade",
                               "cbHFDuplex",
                               "edMac",
                               "edRetries",
                               "cbConexaoTCP",
                               "rbServer",
                               "VIpRemoto",
                               "VIpLocal",
                               "VPortaRemota",
                               "VPortaLocal",
                               "VGateway",
                               "VSubnet",
                               "VLogin",
                               "VPassword",
                               "VCNPJ",
                               "cbTeclaBackspace",
                               "cbTeclaDel",
                               "cbImpDefault",
                               "edConTelNet",
                               "HabVT100",
                               "cbAcionamento",
                               "cbTeclado",
                               "cbPolaridade",
                               "cbVLCM",
                               "cbInterface2G",
                               "cbNumTerm",
                               "cbCanalBase",
                               "cbTaxa",
                               "cbTecladoTouch",
                               "cbSincronismoVideo",
                               "edDelay",
                               "cbBaud0",
                               "cbParidade0",
                               "cbBits0",
                               "cbStop0",
                               "cbHand0",
                               "cbFlag0",
                               "edTimeout0",
                               "cbCom0",
                               "cbBaud1",
                               "cbParidade1",
                               "cbBits1",
                               "cbStop1",
                               "cbHand1",
                               "cbFlag1",
                               "edTimeout1",
                               "cbCom1"};
    EXPECT_EQ(order, expected);
}

// One mode/protocol pair and the Check steps ShowRecordSteps should produce for it, split by the
// state they set.
struct ModeCase
{
    const char *name;
    int modeByte;
    int protocolByte;
    QStringList checked;   // controls the steps check
    QStringList unchecked; // controls the steps uncheck
};

void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ShowRecordModes : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(ShowRecordModes, ChecksTheMatchingButtons)
{
    const ModeCase &c = GetParam();
    ConfigRecord record;
    record.set(RecordLayout::kConnectionMode, static_cast<quint8>(c.modeByte));
    record.set(RecordLayout::kProtocol, static_cast<quint8>(c.protocolByte));
    QStringList checked;
    QStringList unchecked;
    // Only Check steps are collected. The COM boxes and cbInterface2G are skipped, so the lists
    // hold just the TCP box, the mode buttons and the protocol buttons.
    for (const ShowStep &step : ShowRecordSteps(record)) {
        if (step.kind == ShowStep::Kind::Check && !step.control.startsWith("cbCom") &&
            step.control != "cbInterface2G")
            (step.checked ? checked : unchecked) << step.control;
    }
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(unchecked, c.unchecked);
}

// Mode byte 0 unchecks the TCP box, rbServer and rbClient; 1, 2 and 3 check the TCP box with
// client, server or system; 4 gives no mode step at all. Protocol bytes 0, 1 and 2 check one of
// three buttons, and an unknown 9 checks HabTelNet like 2.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ShowRecordModes,
    ::testing::Values(
        ModeCase{"noneVt100", 0, 0, {"HabVT100"}, {"cbConexaoTCP", "rbServer", "rbClient"}},
        ModeCase{"clientQuorvel", 1, 1, {"cbConexaoTCP", "rbClient", "HabQuorvel"}, {}},
        ModeCase{"serverTelNet", 2, 2, {"cbConexaoTCP", "rbServer", "HabTelNet"}, {}},
        ModeCase{"systemUnknownProtocol", 3, 9, {"cbConexaoTCP", "rbSystem", "HabTelNet"}, {}},
        ModeCase{"unknownModeLeftAlone", 4, 0, {"HabVT100"}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A list byte below the item count selects that position. A byte at or past the count, and 0xFF,
// gives index -1 (no selection). cbBaud has eight items, so 7 is the last and 8 is one past.
TEST(ShowRecord, ListBytesPastTheItemsShowNoSelection)
{
    ConfigRecord record;
    record.set(RecordLayout::list("cbBaud0")->offset, 7); // last of eight
    record.set(RecordLayout::list("cbBaud1")->offset, 8); // one past
    record.set(RecordLayout::list("cbTeclaDel")->offset, 0xFF);
    QHash<QString, int> shown;
    for (const ShowStep &step : ShowRecordSteps(record)) {
        if (step.kind == ShowStep::Kind::List)
            shown.insert(step.control, step.index);
    }
    EXPECT_EQ(shown.value("cbBaud0"), 7);
    EXPECT_EQ(shown.value("cbBaud1"), -1);
    EXPECT_EQ(shown.value("cbTeclaDel"), -1);
    // No radio interface: its lists are not touched.
    EXPECT_FALSE(shown.contains("cbNumTerm"));
}

// Checks four text fields through ShownFieldText, the raw 16 '0' bytes at 226, the network
// time-out "2000" at 98, and the serial time-out "000" with its zero at 134. It also checks
// sixteen single bytes and that every uninterpreted byte is zero.
TEST(DefaultRecord, HoldsTheBuiltInConfiguration)
{
    const ConfigRecord record = DefaultRecord();
    EXPECT_EQ(ShownFieldText(record, "VIpLocal"), QByteArray("192.168.0.100"));
    EXPECT_EQ(ShownFieldText(record, "VSubnet"), QByteArray("255.255.255.0"));
    EXPECT_EQ(ShownFieldText(record, "VLogin"), QByteArray("meu login"));
    EXPECT_EQ(ShownFieldText(record, "VPassword"), QByteArray("xelta rumbo"));
    EXPECT_EQ(record.slice(226, 16), QByteArray(16, '0'));
    EXPECT_EQ(record.slice(98, 4), QByteArray("2000"));
    EXPECT_EQ(record.slice(134, 4), QByteArray("000") + '\0');
    const QList<std::pair<int, int>> bytes{
        {2, 3},  {6, 2},  {7, 3},   {11, 2},  {12, 2},  {13, 0},  {15, 0},  {16, 0},
        {19, 1}, {62, 0}, {104, 0}, {107, 0}, {130, 0}, {131, 1}, {142, 0}, {143, 0}};
    for (const auto &[offset, value] : bytes)
        EXPECT_EQ(record.at(offset), value) << "byte " << offset;
    for (int offset : RecordLayout::uninterpretedOffsets())
        EXPECT_EQ(record.at(offset), 0) << "byte " << offset;
}

// A record read back after a write is compared on the bytes a terminal keeps:
// its frame bytes (0, 1, 259) never count, a missing tail differs.
TEST(Verify, DifferencesAreTheStoredBytesThatChanged)
{
    // Starting from an exact copy, the frame bytes 0, 1 and 259 are changed, and still no
    // difference is reported.
    const ConfigRecord written = patterned();
    QByteArray readBack = written.toBytes();
    readBack[0] = char(0x82);
    readBack[1] = 'F';
    readBack[259] = char(0x83);
    EXPECT_TRUE(StoredDifferences(written, readBack).isEmpty());

    // Flipping byte 7 and raising byte 150 by one yields exactly those two offsets, in ascending
    // order.
    readBack[7] = char(readBack.at(7) ^ 0xFF);
    readBack[150] = char(readBack.at(150) + 1);
    EXPECT_EQ(StoredDifferences(written, readBack), (QList<int>{7, 150}));

    // A read-back cut to 257 bytes lacks offsets 257 and 258, which count as differences; 259 is a
    // frame byte and stays unreported.
    EXPECT_EQ(StoredDifferences(written, readBack.left(257)), (QList<int>{7, 150, 257, 258}));
}

TEST(Verify, OffsetsAreNamedByTheControlThatStoresThem)
{
    // Two bytes of one text box name it once; a byte no control stores is named by its offset.
    EXPECT_EQ(RecordLayout::fieldsAt({7, 20, 25, 150, 171, 19}),
              (QStringList{"cbBaud1", "VIpLocal", "byte 150", "VNovaSenha",
                           "rbClient/rbServer/rbSystem"}));
    // kRecordSize - 2 is 258, an offset no control stores, so it is named by number.
    EXPECT_EQ(RecordLayout::fieldsAt({kRecordSize - 2, RecordLayout::kCom1}),
              (QStringList{"byte 258", "cbCom1"}));
}
