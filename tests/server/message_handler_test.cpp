// The read handler through real loopback connections: terminals send chunks,
// the server reads them, and what the terminals receive back is compared.

#include "server/code_reading.h"
#include "server/status_grid_model.h"
#include "server_fixture.h"

#include <ostream>

namespace {

// Bytes the terminal must get back in the escClears case, where ESC arrives while sendEsc is off.
const QByteArray kClear = "\x1b[H\x1b[J";

// One row of the echo table. It holds the chunk a terminal sends, an optional change to the view
// made before connecting, and the exact bytes that terminal must receive back.
struct EchoCase
{
    // Serves as the gtest parameter name and as PrintTo's output, so it must be a valid test name
    // and unique within the suite.
    const char *name;
    QByteArray sent;
    // Left empty for cases that run on the view's defaults; the test calls it only when it is set.
    std::function<void(FakeWindowView &)> set;
    // Compared byte for byte with everything received within the settle time, so an empty value
    // means the terminal got nothing back.
    QByteArray echoed;
};

// Lets gtest show a failing case by its name rather than by its raw byte fields.
void PrintTo(const EchoCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyEchoOverLoopback : public ServerFixture, public ::testing::WithParamInterface<EchoCase>
{
};

TEST_P(KeyEchoOverLoopback, TerminalReceives)
{
    const EchoCase &c = GetParam();
    // The view is changed before the terminal connects, so the setting is already in place when
    // the handler reads the first chunk.
    if (c.set)
        c.set(view);
    LoopbackClient &terminal = connectTerminal();
    // echoOf clears the terminal's buffer, sends the chunk, waits for the server's read and then
    // 150 ms more before taking what arrived.
    EXPECT_EQ(echoOf(terminal, c.sent), c.echoed);
}

// In protocolFrames each echoed piece comes back in its own STX…ETX frame. With protocol on, ESC
// yields one frame instead of the clear sequence. In portCommandPassesOnce the text before the
// embedded sequence is echoed first, and then the whole chunk follows unchanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEchoOverLoopback,
    ::testing::Values(
        EchoCase{"arrowUp", "\x1b[A", {}, "SA "}, EchoCase{"arrowLeft", "\x1b[D", {}, "SE "},
        EchoCase{"f1AsByte", "\x81", {}, "F1 "}, EchoCase{"f1AsEscape", "\x1bOP", {}, "F1 "},
        EchoCase{"f10AsEscape", "\x1bOx", {}, "F10 "},
        EchoCase{"crAsWord", "\r", [](FakeWindowView &v) { v.sendCrLf = true; }, "CR"},
        EchoCase{"crItself", "\r", [](FakeWindowView &v) { v.sendCrLf = false; }, "\r"},
        EchoCase{"escClears", "\x1b", [](FakeWindowView &v) { v.sendEsc = false; }, kClear},
        EchoCase{"escWithEnviaEscSendsNothing", "\x1b", [](FakeWindowView &v) { v.sendEsc = true; },
                 ""},
        EchoCase{"backspaceRubsOut", "\x08", {}, "\x08 \x08"}, EchoCase{"text", "12ab", {}, "12ab"},
        EchoCase{"displayEchoUnticked", "\x1b[A", [](FakeWindowView &v) { v.displayEcho = false; },
                 ""},
        EchoCase{"protocolFrames", "\x1b[A", [](FakeWindowView &v) { v.protocol = true; },
                 "\x02"
                 "DS\x03\x02"
                 "DA\x03\x02"
                 "D \x03"},
        EchoCase{"protocolEscClears", "\x1b", [](FakeWindowView &v) { v.protocol = true; },
                 "\x02L\x03"},
        EchoCase{"portCommandPassesOnce", "ab\x1b[?24hcd", {}, "abab\x1b[?24hcd"}),
    [](const auto &info) { return std::string(info.param.name); });

class MessageHandlerTest : public ServerFixture
{
};

TEST_F(MessageHandlerTest, OutputKitConverterShowsButNeverEchoes)
{
    view.receive = true;
    // Set directly on the handler's state, so no view control is involved.
    handler->state().KitOnConverter = true;
    LoopbackClient &terminal = connectTerminal();
    EXPECT_EQ(echoOf(terminal, "abc"), "");
    // With KitOnConverter set, the chunk appears only in the memo, as "IP <address>: <text>".
    EXPECT_EQ(view.memo.last(), "IP 127.0.0.5: abc");
}

// The handler keeps the bytes from the three separate reads and sends them to the terminal as one
// framed block. Its three digits match the payload length: 005 for "*123&", as 002 stands before
// "ab" in the serial test.
TEST_F(MessageHandlerTest, WifiBlockOverThreeReadsArrivesAsOneFrame)
{
    view.autoTestWifi = true;
    LoopbackClient &terminal = connectTerminal();
    sendAndSettle(terminal, "*1");
    sendAndSettle(terminal, "2");
    sendAndSettle(terminal, "3&");
    ASSERT_TRUE(terminal.waitForData("\x1b[4i"));
    // A predicate that never turns true simply waits 100 ms, so any stray extra bytes would arrive
    // before the whole buffer is compared.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(terminal.received(), QByteArray("\x1b[?24h\x1b[5i\x1b[?24w005*123&\x1b[4i"));
}

TEST_F(MessageHandlerTest, EchoGoesBackToTheTerminalThatSent)
{
    LoopbackClient &first = connectTerminal(QStringLiteral("127.0.0.5"));
    LoopbackClient &second = connectTerminal(QStringLiteral("127.0.1.5"));
    // Clears second again, so anything seen on it later can only come from the reads below.
    second.clearReceived();
    EXPECT_EQ(echoOf(first, "\x1b[B"), "SB ");
    EXPECT_EQ(second.received(), "");
    EXPECT_EQ(echoOf(second, "\x85"), "F5 ");
    // first still holds its own echo, because echoOf(second) cleared only second's buffer.
    EXPECT_EQ(first.received(), "SB ");
}

TEST_F(MessageHandlerTest, PrinterFramesShortenThePendingTextAndAreNotEchoed)
{
    view.receive = true;
    MessageState &state = handler->state();
    state.PendingPrintText = "ABCDE";
    // While a printer reply is awaited, incoming frames are taken as printer status rather than as
    // keys.
    state.PrinterReplyAwaited = true;
    LoopbackClient &terminal = connectTerminal();
    // The length is given explicitly because the frame contains NUL bytes, where a QByteArray
    // built from a plain C string would stop.
    const QByteArray ack("\x02\x1b\x01\x00\x00", 5);
    // Two acknowledgements in one chunk each take one character off the pending text: "ABCDE"
    // becomes "CDE".
    EXPECT_EQ(echoOf(terminal, ack + ack), "");
    EXPECT_EQ(state.PendingPrintText, "CDE");
    EXPECT_FALSE(state.PrinterReplyAwaited);
    EXPECT_EQ(state.PrinterAckTime, clock.now().time());
    // Each byte is shown in the memo as its decimal value in brackets, ten in all for the two
    // frames.
    EXPECT_EQ(view.memo.last(), "[2][27][1][0][0][2][27][1][0][0]");

    // A frame of four bytes acknowledges as well; one of three counts for nothing.
    state.PrinterReplyAwaited = true;
    // The first four bytes alone still acknowledge, taking "CDE" to "DE".
    EXPECT_EQ(echoOf(terminal, ack.left(4)), "");
    EXPECT_EQ(state.PendingPrintText, "DE");
    EXPECT_FALSE(state.PrinterReplyAwaited);
    state.PrinterReplyAwaited = true;
    // A full frame followed by three bytes removes just one character: "DE" becomes "E".
    EXPECT_EQ(echoOf(terminal, ack + ack.left(3)), "");
    EXPECT_EQ(state.PendingPrintText, "E");
    // Reset so the next check can show that a different status leaves the text untouched.
    state.PendingPrintText = "DE";
    // Another status ends the wait without printing anything.
    EXPECT_EQ(echoOf(terminal, QByteArray("\x02\x1b\x07\x00\x00", 5)), "");
    EXPECT_EQ(state.PendingPrintText, "DE");
    EXPECT_FALSE(state.PrinterReplyAwaited);
}

// With hexDec on, the memo gets one line per byte rather than per chunk. Each line shows the
// character, its two-digit upper-case hex with "h" and its decimal with "d"; for example 'z' is
// 7Ah and 122d.
TEST_F(MessageHandlerTest, HexDecShowsOneLinePerByte)
{
    view.receive = true;
    view.hexDec = true;
    LoopbackClient &terminal = connectTerminal();
    const int before = view.memoLineCount();
    sendAndSettle(terminal, "\r");
    sendAndSettle(terminal, "Az");
    EXPECT_EQ(view.memo.mid(before),
              QStringList({"IP 127.0.0.5: [\r] 0Dh - 13d", "IP 127.0.0.5: [A] 41h - 65d",
                           "IP 127.0.0.5: [z] 7Ah - 122d"}));
}

TEST_F(MessageHandlerTest, ReceiveUntickedShowsNothingButStillEchoes)
{
    // Receive off only silences the memo: the chunk is still echoed.
    view.receive = false;
    LoopbackClient &terminal = connectTerminal();
    const QStringList before = view.memo;
    EXPECT_EQ(echoOf(terminal, "x"), "x");
    EXPECT_EQ(view.memo, before);
}

TEST_F(MessageHandlerTest, CodeReadingAcceptsTheFirstCodeAndListsWrongOnes)
{
    view.receive = true;
    view.terminator = QStringLiteral("13");
    // The terminator text is read as a decimal character code ("13" gives CR), and it takes effect
    // only through edTerminadorChange.
    handler->edTerminadorChange();
    // kAwaiting lets the first complete code become the valid one.
    view.validCode = CodeReading::kAwaiting;
    view.cycle = QStringLiteral("Ciclo:1");
    LoopbackClient &terminal = connectTerminal();
    // Cleared after connecting, so the first code line sits at index 0.
    view.memo.clear();

    sendAndSettle(terminal, "123\r");
    EXPECT_EQ(view.validCode, "123");
    EXPECT_EQ(session.KnownCodes, QStringList({"123"}));
    EXPECT_TRUE(view.errors.isEmpty());
    ASSERT_EQ(view.memo.size(), 1);
    // The time comes from the test clock, the sequence number is padded to three digits, and the
    // code keeps its terminator.
    EXPECT_EQ(view.memo[0], "[03:04:05:678] IP 127.0.0.5 Seq-000:  123\r");

    // Moving the clock 1500 ms makes the next line carry that gap: 03:04:05:678 plus 1.5 s gives
    // 03:04:07:178 and "[00:00:01:500]".
    clock.advance(1500);
    sendAndSettle(terminal, "456\r");
    // With a valid code set and a cycle shown, a code that differs from the known ones is listed
    // under errors.
    EXPECT_EQ(view.errors, QStringList({"02/01-03:04:- 456"}));
    ASSERT_EQ(view.memo.size(), 2);
    EXPECT_EQ(view.memo[1], "[03:04:07:178] IP 127.0.0.5 Seq-001:  456\r - [00:00:01:500]");

    // A code may come in pieces; a known code in another case is no error.
    clock.advance(20);
    sendAndSettle(terminal, "12");
    // A code without its terminator writes no memo line yet.
    EXPECT_EQ(view.memo.size(), 2);
    sendAndSettle(terminal, "3\r");
    // "123" is already among the known codes, so no new error is listed.
    EXPECT_EQ(view.errors.size(), 1);
    // The gap is measured from the previous code: 20 ms.
    EXPECT_EQ(view.memo[2], "[03:04:07:198] IP 127.0.0.5 Seq-002:  123\r - [00:00:00:020]");
}

// The one-character terminator "#" splits a single chunk into two codes.
TEST_F(MessageHandlerTest, CodeReadingWithoutACycleListsNoErrors)
{
    view.receive = true;
    view.terminator = QStringLiteral("#");
    handler->edTerminadorChange();
    LoopbackClient &terminal = connectTerminal();
    view.memo.clear();
    sendAndSettle(terminal, "A1#B2#");
    EXPECT_TRUE(view.errors.isEmpty());
    ASSERT_GE(view.memo.size(), 2);
    EXPECT_TRUE(view.memo[view.memo.size() - 2].endsWith("Seq-000:  A1#"));
    // Both codes are read at the same clock time, so the second one's gap is zero.
    EXPECT_TRUE(view.memo.last().contains("Seq-001:  B2# - [00:00:00:000]"));
}

// When the memo holds kCycleLines lines and a cycle is shown, the next line moves "Ciclo:3" to
// "Ciclo:4" and the memo restarts with only that line.
TEST_F(MessageHandlerTest, MemoOfTenThousandLinesStartsTheNextCycle)
{
    view.receive = true;
    view.cycle = QStringLiteral("Ciclo:3");
    LoopbackClient &terminal = connectTerminal();
    while (view.memo.size() < CodeReading::kCycleLines)
        view.memo.append(QStringLiteral("filler"));
    sendAndSettle(terminal, "x");
    EXPECT_EQ(view.cycle, "Ciclo:4");
    EXPECT_EQ(view.memo, QStringList({"IP 127.0.0.5: x"}));
}

TEST_F(MessageHandlerTest, FullMemoWithoutACycleKeepsGrowing)
{
    view.receive = true;
    LoopbackClient &terminal = connectTerminal();
    while (view.memo.size() < CodeReading::kCycleLines)
        view.memo.append(QStringLiteral("filler"));
    sendAndSettle(terminal, "x");
    // While the cycle shows kCycleIdle there is no rollover: the memo grows past the limit by one
    // line.
    EXPECT_EQ(view.cycle, CodeReading::kCycleIdle);
    EXPECT_EQ(view.memo.size(), CodeReading::kCycleLines + 1);
}

TEST_F(MessageHandlerTest, RawLoopBackSendsTheChunkBackUnchanged)
{
    // With serialTestNoEcho on, the chunk comes back byte for byte, including NUL and 0xFF, and
    // the memo stays as it was even though receive is on.
    view.serialTestNoEcho = true;
    view.receive = true;
    LoopbackClient &terminal = connectTerminal();
    const QStringList before = view.memo;
    const QByteArray raw("\x1b[A\x00\xff\r", 6);
    EXPECT_EQ(echoOf(terminal, raw), raw);
    EXPECT_EQ(view.memo, before);
}

TEST_F(MessageHandlerTest, SerialTestCapturesTheSelectedTerminalAndCountsItsBytes)
{
    view.serialTest = true;
    LoopbackClient &selected = connectTerminal(QStringLiteral("127.0.0.5"));
    LoopbackClient &other = connectTerminal(QStringLiteral("127.0.0.6"));
    // The first terminal to connect is the selected one.
    ASSERT_EQ(server->SelectedTerminal(), "127.0.0.5");
    // A count line is seeded so the test can check that the memo ends with the running total: 5 +
    // 2 = 7 bytes.
    view.memo.append(QStringLiteral("Bytes Recebidos pela Rede TCP-IP: 0"));

    EXPECT_EQ(echoOf(selected, "hello"), "");
    EXPECT_EQ(echoOf(selected, "\r\n"), "");
    // The selected terminal's bytes build up across reads and are not echoed.
    EXPECT_EQ(handler->state().SerialReceiveBuffer, "hello\r\n");
    EXPECT_EQ(view.memo.last(), "Bytes Recebidos pela Rede TCP-IP: 7");

    // The other terminals' bytes go out of their own print port meanwhile.
    EXPECT_EQ(echoOf(other, "ab"), "\x1b[?24h\x1b[5i\x1b[?24w002ab\x1b[4i");
    // A lone CR is sent as the text " CHR(13) " inside the same wrapping.
    EXPECT_EQ(echoOf(other, "\r"), "\x1b[?24h\x1b[5i CHR(13) \x1b[4i");
    session.PrintPortLetter = QStringLiteral("S");
    view.protocol = true;
    // With protocol on, the port letter "S" and the data go inside an STX…ETX frame instead.
    EXPECT_EQ(echoOf(other, "ab"), "\x02"
                                   "Sab\x03");
}

TEST_F(MessageHandlerTest, SerialCaptureStaysBounded)
{
    view.serialTest = true;
    LoopbackClient &terminal = connectTerminal();
    // Three chunks of 512 KiB send 1.5 MiB in all; the capture must stop at exactly 1 MiB.
    const QByteArray flood(512 * 1024, 'x');
    for (int i = 0; i < 3; ++i)
        terminal.send(flood);
    EXPECT_TRUE(waitUntil(
        [&] { return handler->state().SerialReceiveBuffer.size() == 1024 * 1024; }, 10000));
    // A further 200 ms wait shows the buffer does not grow past the bound once it is full.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(handler->state().SerialReceiveBuffer.size(), 1024 * 1024);
}

TEST_F(MessageHandlerTest, FingerprintCaptureCollectsFromInitToStop)
{
    QByteArray image;
    // The hook is replaced so the collected text lands in image.
    handler->hooks().fingerprintImage = [&](const QByteArray &text) { image = text; };
    view.receive = true;
    LoopbackClient &terminal = connectTerminal();
    MessageState &state = handler->state();
    state.FingerCapture = true;
    state.FingerBuffer.clear();
    // Starting the clock at now keeps the two-second give-up from ending the capture.
    state.FingerLastTime = clock.now();

    // Before the start marker, the bytes are neither buffered nor echoed.
    EXPECT_EQ(echoOf(terminal, "noise"), "");
    EXPECT_TRUE(state.FingerBuffer.isEmpty()) << "nothing before the start marker";
    // Bytes before "FINGER_init01:" are dropped; those after it are kept.
    sendAndSettle(terminal, "xxFINGER_init01:0102");
    EXPECT_TRUE(state.FingerCapture);
    EXPECT_TRUE(view.memo.isEmpty());
    sendAndSettle(terminal, "03FINGER_stop01.");
    EXPECT_FALSE(state.FingerCapture);
    // The image is everything after the start marker up to and including the stop marker: "0102"
    // plus "03FINGER_stop01.".
    EXPECT_EQ(image, "010203FINGER_stop01.");
}

TEST_F(MessageHandlerTest, FingerprintCaptureThatNeverStartsEndsAfterTwoSeconds)
{
    LoopbackClient &terminal = connectTerminal();
    MessageState &state = handler->state();
    state.FingerCapture = true;
    state.FingerLastTime = clock.now();
    clock.advance(2000);
    sendAndSettle(terminal, "noise");
    // Exactly 2000 ms with no start marker still keeps the capture going.
    EXPECT_TRUE(state.FingerCapture);
    clock.advance(1);
    sendAndSettle(terminal, "noise");
    // One millisecond more ends it, so the limit is strictly over two seconds.
    EXPECT_FALSE(state.FingerCapture);
    EXPECT_EQ(echoOf(terminal, "ab"), "ab") << "ordinary handling again";
}

TEST_F(MessageHandlerTest, FingerReadyClicksLerAndTheChunkGoesOn)
{
    int reads = 0;
    handler->hooks().sbLerClick = [&] { ++reads; };
    LoopbackClient &terminal = connectTerminal();
    // "#F_OK" followed by CR calls sbLerClick once, and the chunk is still echoed, with its CR
    // shown as "CR".
    EXPECT_EQ(echoOf(terminal, "#F_OK\r"), "#F_OKCR");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(echoOf(terminal, "#F_OK"), "#F_OK");
    EXPECT_EQ(reads, 1) << "without its CR it is ordinary text";
}

TEST_F(MessageHandlerTest, BiometricFilterReplacesTheChunkFirst)
{
    view.biometric = true;
    QString seenAddress;
    // The hook gets the sender's address and its result replaces the chunk; an empty result leaves
    // nothing to echo.
    handler->hooks().biometricReceive = [&](const QString &address, const QByteArray &data) {
        seenAddress = address;
        return data.startsWith("BIO:") ? QByteArray() : data.toUpper();
    };
    LoopbackClient &terminal = connectTerminal();
    EXPECT_EQ(echoOf(terminal, "abc"), "ABC");
    EXPECT_EQ(seenAddress, "127.0.0.5");
    EXPECT_EQ(echoOf(terminal, "BIO:123"), "");
}

TEST_F(MessageHandlerTest, EnterAsksTheScaleUnlessAnAnswerIsAwaited)
{
    int requests = 0;
    // The hook marks the request pending itself, so the handler's later checks see a request in
    // progress.
    handler->hooks().BtEnviaClick = [&] {
        ++requests;
        handler->state().echo.ScaleRequestPending = true;
        handler->state().ScaleRequestTime = clock.now();
    };
    view.scale = true;
    LoopbackClient &terminal = connectTerminal();
    // With the scale on and nothing pending, CR asks the scale and is not echoed.
    EXPECT_EQ(echoOf(terminal, "\r"), "");
    EXPECT_EQ(requests, 1);
    // While an answer is pending, CR is handled as ordinary input.
    EXPECT_EQ(echoOf(terminal, "\r"), "CR") << "an answer is awaited";
    EXPECT_EQ(requests, 1);
    // The scale's ETX ends the wait.
    EXPECT_EQ(echoOf(terminal, "12.5\x03"), "12.5\x03");
    EXPECT_EQ(echoOf(terminal, "\r"), "");
    EXPECT_EQ(requests, 2);
    // An answer that never comes is given up after two seconds, and that CR
    // does not ask again.
    clock.advance(2001);
    EXPECT_EQ(echoOf(terminal, "\r"), "CR");
    EXPECT_FALSE(handler->state().echo.ScaleRequestPending);
    EXPECT_EQ(requests, 2);
}

TEST_F(MessageHandlerTest, EnterPrintsThroughTheTerminalWhenTicked)
{
    int prints = 0;
    handler->hooks().imprimeParalela = [&] { ++prints; };
    view.printViaTerminal = true;
    LoopbackClient &terminal = connectTerminal();
    EXPECT_EQ(echoOf(terminal, "\r"), "");
    EXPECT_EQ(echoOf(terminal, "\r\n"), "CRLF");
    // Only one of the two chunks calls imprimeParalela: a lone CR is swallowed, while CR LF is
    // echoed as "CRLF".
    EXPECT_EQ(prints, 1);
}

TEST_F(MessageHandlerTest, PcKeyMakesTheNextDataDisplayed)
{
    view.serialTest = true;
    LoopbackClient &selected = connectTerminal(QStringLiteral("127.0.0.5"));
    LoopbackClient &other = connectTerminal(QStringLiteral("127.0.0.6"));
    Q_UNUSED(selected);
    // With PcKeySent set, the next chunk from a terminal that is not selected is shown and echoed
    // instead of going to its print port, and the flag is cleared.
    handler->state().PcKeySent = true;
    EXPECT_EQ(echoOf(other, "k"), "k") << "displayed and echoed, not sent to the print port";
    EXPECT_FALSE(handler->state().PcKeySent);
}

TEST_F(MessageHandlerTest, ReceptionControlsShowTheErrorPanel)
{
    view.receive = true;
    view.terminator.clear();
    // Receive on shows the terminator field; with no terminator text the error panel stays hidden.
    handler->cbRecebeClick();
    EXPECT_TRUE(view.terminatorShown);
    EXPECT_FALSE(view.errorPanelShown);

    view.memo = {QStringLiteral("old")};
    view.terminator = QStringLiteral("1");
    // A numeric terminator shows the error panel, empties the memo and stores the character with
    // that decimal code, here 1.
    handler->edTerminadorChange();
    EXPECT_TRUE(view.errorPanelShown);
    EXPECT_TRUE(view.memo.isEmpty());
    EXPECT_EQ(handler->state().TerminatorChar, '\x01');

    // Not a number: nothing changes.
    view.memo = {QStringLiteral("kept")};
    // Text that is not a number leaves the memo and the stored character as they were.
    view.terminator = QStringLiteral("1x");
    handler->edTerminadorChange();
    EXPECT_EQ(view.memo, QStringList({"kept"}));
    EXPECT_EQ(handler->state().TerminatorChar, '\x01');

    view.terminator = QStringLiteral("13");
    handler->edTerminadorChange();
    EXPECT_EQ(handler->state().TerminatorChar, '\r');

    view.receive = false;
    // Receive off hides the terminator field and the error panel together.
    handler->cbRecebeClick();
    EXPECT_FALSE(view.terminatorShown);
    EXPECT_FALSE(view.errorPanelShown);

    view.terminator.clear();
    view.errorPanelShown = true;
    // Clearing the terminator text hides a panel that was shown.
    handler->edTerminadorChange();
    EXPECT_FALSE(view.errorPanelShown);
}

} // namespace
