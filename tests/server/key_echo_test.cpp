/*
 * Checks KeyEcho, which turns one chunk read from a terminal into the list of byte strings to send
 * back. It is guided by EchoOptions and by an EchoState that lives across calls. Table rows cover
 * plain VT100 echo and the framed protocol mode, and each row starts from a fresh state. Separate
 * tests follow a Wi-Fi self-test block across several reads, the scale wait that ETX ends, and
 * PrintPortEcho wrapping one chunk in a single print frame.
 */
#include "server/key_echo.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using Sends = QList<QByteArray>;

struct EchoCase
{
    const char *name;
    QByteArray data;
    EchoOptions options;
    Sends sends;
};

// Google Test finds this overload by argument lookup and prints a failing row by its name instead
// of dumping its bytes.
void PrintTo(const EchoCase &c, std::ostream *os)
{
    *os << c.name;
}

// Only these three flags are set; every other EchoOptions field keeps its default.
EchoOptions vt100(bool crLfNames = true, bool sendEsc = false, bool wifi = false)
{
    EchoOptions o;
    o.sendCrLfNames = crLfNames;
    o.sendEsc = sendEsc;
    o.autoTestWifi = wifi;
    return o;
}

// Protocol mode is vt100 with framing switched on and print port letter S.
EchoOptions protocol(bool crLfNames = true)
{
    EchoOptions o = vt100(crLfNames);
    o.protocol = true;
    o.printPortLetter = "S";
    return o;
}

class EchoTable : public ::testing::TestWithParam<EchoCase>
{
};

TEST_P(EchoTable, SendsInOrder)
{
    EchoState state;
    EXPECT_EQ(KeyEcho(GetParam().data, GetParam().options, state), GetParam().sends);
    // No row may leave a self-test block open; the starAndAmpersandWithoutWifi row shows that *
    // and & are plain characters while autoTestWifi is off.
    EXPECT_FALSE(state.PrintBuffering);
}

// Cursor home followed by erase to end of screen, the VT100 way of clearing the display.
const QByteArray kClear = "\x1b[H\x1b[J";

// Bytes before a print port command are echoed one by one, and then the whole chunk goes out once.
// ESC alone clears the display unless sendEsc is set, in which case nothing is sent.
INSTANTIATE_TEST_SUITE_P(
    Vt100, EchoTable,
    ::testing::Values(
        EchoCase{"lettersOneByOne", "ab", vt100(), {"a", "b"}},
        EchoCase{"keyName", "SA ", vt100(), {"S", "A", " "}},
        EchoCase{"backspaceRubsOut", "\x08", vt100(), {"\x08 \x08"}},
        EchoCase{"crAsWord", "\r", vt100(true), {"CR"}},
        EchoCase{"crItself", "\r", vt100(false), {"\r"}},
        EchoCase{"lfAsWord", "\n", vt100(true), {"LF"}},
        EchoCase{"lfItself", "\n", vt100(false), {"\n"}},
        EchoCase{"escClearsDisplay", "\x1b", vt100(true, false), {kClear}},
        EchoCase{"escWithEnviaEsc", "\x1b", vt100(true, true), {}},
        EchoCase{"delClearsDisplay", "\x7f", vt100(true, false), {kClear}},
        EchoCase{"escapeSequenceClearsThenEchoesRest", "\x1bZ", vt100(), {kClear, "Z"}},
        EchoCase{"etxEchoed", "\x03", vt100(), {"\x03"}},
        EchoCase{
            "portCommandPassesWholeOnce", "ab\x1b[?24hcd", vt100(), {"a", "b", "ab\x1b[?24hcd"}},
        EchoCase{"starAndAmpersandWithoutWifi", "*1&", vt100(), {"*", "1", "&"}},
        EchoCase{"zeroByteEchoed", QByteArray(1, '\0'), vt100(), {QByteArray(1, '\0')}}),
    [](const auto &info) { return std::string(info.param.name); });

// Each echoed byte is wrapped as STX, D, the byte, ETX. ESC and DEL send STX L ETX, and CR or LF
// are dropped when they are not sent as words. The literals are split after the 0x02 escape
// because a hex escape swallows every hex digit after it, so D and a would join the escape.
INSTANTIATE_TEST_SUITE_P(Protocol, EchoTable,
                         ::testing::Values(EchoCase{"letterFramed",
                                                    "a",
                                                    protocol(),
                                                    {"\x02"
                                                     "Da\x03"}},
                                           EchoCase{"backspaceFramed",
                                                    "\x08",
                                                    protocol(),
                                                    {"\x02"
                                                     "D\x08\x03"}},
                                           EchoCase{"crAsWord",
                                                    "\r",
                                                    protocol(true),
                                                    {"\x02"
                                                     "DCR\x03"}},
                                           EchoCase{"crDropped", "\r", protocol(false), {}},
                                           EchoCase{"lfAsWord",
                                                    "\n",
                                                    protocol(true),
                                                    {"\x02"
                                                     "DLF\x03"}},
                                           EchoCase{"lfDropped", "\n", protocol(false), {}},
                                           EchoCase{"escClears", "\x1b", protocol(), {"\x02L\x03"}},
                                           EchoCase{"delClears", "\x7f", protocol(), {"\x02L\x03"}},
                                           EchoCase{"keyName",
                                                    "F1 ",
                                                    protocol(),
                                                    {"\x02"
                                                     "DF\x03",
                                                     "\x02"
                                                     "D1\x03",
                                                     "\x02"
                                                     "D \x03"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WifiSelfTest, BlockSplitOverReadsIsPrintedOnceWhole)
{
    EchoState state;
    const EchoOptions wifi = vt100(true, false, true);
    // The opening * starts buffering, and nothing is echoed until the block closes.
    EXPECT_TRUE(KeyEcho("*1", wifi, state).isEmpty());
    EXPECT_TRUE(state.PrintBuffering);
    EXPECT_TRUE(KeyEcho("2\r", wifi, state).isEmpty()) << "CR inside the block is kept, not echoed";
    const Sends last = KeyEcho("3&x", wifi, state);
    ASSERT_EQ(last.size(), 2);
    // The count 006 is the length of the buffered block *, 1, 2, CR, 3, &, framed between the
    // print-on and print-off sequences.
    EXPECT_EQ(last[0], QByteArray("\x1b[?24h\x1b[5i\x1b[?24w006*12\r3&\x1b[4i"));
    EXPECT_EQ(last[1], "x") << "echo resumes after the block";
    EXPECT_FALSE(state.PrintBuffering);
}

TEST(WifiSelfTest, BackspaceInsideTheBlockIsKept)
{
    EchoState state;
    const EchoOptions wifi = vt100(true, false, true);
    // Inside a block a backspace is kept as a byte instead of being rubbed out, so three bytes
    // give the count 003.
    const Sends sends = KeyEcho("*\x08&", wifi, state);
    EXPECT_EQ(sends, Sends({"\x1b[?24h\x1b[5i\x1b[?24w003*\x08&\x1b[4i"}));
}

TEST(WifiSelfTest, BlockUsesThePrintPortLetter)
{
    EchoState state;
    EchoOptions wifi = vt100(true, false, true);
    // The letter ends the first sequence, turning ESC[?24h into ESC[?24r.
    wifi.printPortLetter = "r";
    EXPECT_EQ(KeyEcho("*&", wifi, state), Sends({"\x1b[?24r\x1b[5i\x1b[?24w002*&\x1b[4i"}));
}

TEST(WifiSelfTest, EndlessBlockStaysBounded)
{
    EchoState state;
    const EchoOptions wifi = vt100(true, false, true);
    (void)KeyEcho("*", wifi, state);
    // Eight reads of 256 KiB add 2 MiB after the opening *, yet the buffer stops at exactly 1 MiB
    // and still sends nothing.
    const QByteArray flood(256 * 1024, 'x');
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(KeyEcho(flood, wifi, state).isEmpty());
    EXPECT_EQ(state.PrintBuffer.size(), 1024 * 1024);
}

TEST(KeyEcho, EtxEndsAWaitForTheScale)
{
    EchoState state;
    state.ScaleRequestPending = true;
    (void)KeyEcho("a", vt100(), state);
    // A letter leaves the wait for the scale pending; only ETX clears it.
    EXPECT_TRUE(state.ScaleRequestPending);
    (void)KeyEcho("\x03", vt100(), state);
    EXPECT_FALSE(state.ScaleRequestPending);
}

struct PortCase
{
    const char *name;
    QByteArray data;
    bool protocol;
    QByteArray letter;
    QByteArray frame;
};

void PrintTo(const PortCase &c, std::ostream *os)
{
    *os << c.name;
}

class PrintPortTable : public ::testing::TestWithParam<PortCase>
{
};

TEST_P(PrintPortTable, OneFrame)
{
    const PortCase &c = GetParam();
    EXPECT_EQ(PrintPortEcho(c.data, c.protocol, c.letter), c.frame);
}

// A text chunk is counted in three digits, so abc gives 003. A chunk that starts with CR,
// backspace or ESC is sent as CHR and the first byte's code, and the rest of the chunk is dropped;
// LF counts as text. In protocol mode the frame is STX, the letter, the payload, ETX. An empty
// chunk gives an empty frame.
INSTANTIATE_TEST_SUITE_P(
    Frames, PrintPortTable,
    ::testing::Values(
        PortCase{"textCounted", "abc", false, "h", "\x1b[?24h\x1b[5i\x1b[?24w003abc\x1b[4i"},
        PortCase{"crByCode", "\rxyz", false, "r", "\x1b[?24r\x1b[5i CHR(13) \x1b[4i"},
        PortCase{"backspaceByCode", "\x08", false, "h", "\x1b[?24h\x1b[5i CHR(8) \x1b[4i"},
        PortCase{"escByCode", "\x1b[A", false, "h", "\x1b[?24h\x1b[5i CHR(27) \x1b[4i"},
        PortCase{"lfCounted", "\n", false, "h", "\x1b[?24h\x1b[5i\x1b[?24w001\n\x1b[4i"},
        PortCase{"protocolText", "abc", true, "S",
                 "\x02"
                 "Sabc\x03"},
        PortCase{"protocolCrByCode", "\r", true, "R", "\x02R CHR(13) \x03"},
        PortCase{"emptySendsNothing", "", false, "h", ""}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
