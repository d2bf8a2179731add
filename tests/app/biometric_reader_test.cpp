/*
 * Checks the reader buttons and the drawing of a fingerprint reply in the finger window. Each
 * button sends one command frame to the connected terminal and shows the window; a FINGER_init01:
 * … FINGER_stop01. reply, arriving in one or more reads, is gathered in the handler's FingerBuffer
 * and painted from the bottom up.
 */
#include "biometric_graphic_fixture.h"
#include "server/message_handler.h"

#include <QImage>

namespace {

// One button and the command byte its frame carries.
struct ReaderCase
{
    const char *button;
    QByteArray code;
};

void PrintTo(const ReaderCase &c, std::ostream *os)
{
    *os << c.button;
}

class ReaderButtons : public BiometricGraphicWindowTest,
                      public ::testing::WithParamInterface<ReaderCase>
{
};

TEST_P(ReaderButtons, SendTheirCommandAndShowTheFingerWindow)
{
    auto terminal = connectFrom("127.0.0.5");
    // Paints a leftover row so the click can be seen clearing the image.
    finger.drawImage(QByteArray(4, '\0') + QByteArray(153, '\x40')); // a row left over
    // Moving the clock ahead shows that FingerLastTime is taken at the click.
    clock.advance(5000);
    named<QPushButton>(GetParam().button)->click();
    // The zero byte is added on its own because a NUL inside the literal would end the char*
    // conversion.
    const QByteArray expected =
        "\x1b[?24f\x1b[5i" + GetParam().code + QByteArray(1, '\0') + "\x1b[4i";
    ASSERT_TRUE(terminal->waitForData(expected));
    EXPECT_EQ(terminal->received(), expected);
    EXPECT_TRUE(finger.isVisible());
    EXPECT_EQ(finger.image().pixel(1, 199), qRgb(255, 255, 255)); // cleared
    MessageState &state = core->handler().state();
    EXPECT_EQ(state.FingerLastTime, clock.now());
    // Only sbLer starts a capture.
    EXPECT_EQ(state.FingerCapture, QByteArray(GetParam().button) == "sbLer");
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReaderButtons,
                         ::testing::Values(ReaderCase{"sbHabilitaBio", "\x02"},
                                           ReaderCase{"sbDesabilita", "\x03"},
                                           ReaderCase{"sbReset", "\xcc"},
                                           ReaderCase{"sbLer", "\x11"}),
                         [](const auto &info) { return std::string(info.param.button); });

class FingerprintRead : public BiometricGraphicWindowTest
{
protected:
    // 200 rows, row r of grey r.
    static QByteArray rows(int count)
    {
        QByteArray data;
        for (int r = 0; r < count; ++r)
            data += QByteArray(4, '\0') + QByteArray(152, char(r)) + QByteArray(2, '\0');
        return data;
    }
};

TEST_F(FingerprintRead, ReplyInPiecesIsDrawnFromTheBottomUp)
{
    auto terminal = connectFrom("127.0.0.5");
    named<QPushButton>("sbLer")->click();
    const QByteArray reply = "FINGER_init01:" + rows(200) + "FINGER_stop01.";
    // The reply arrives in several reads, as a real module's does.
    terminal->send(reply.left(5000));
    ASSERT_TRUE(waitUntil(
        [&] { return core->handler().state().FingerBuffer.size() >= 5000; }));
    terminal->send(reply.mid(5000));
    MessageState &state = core->handler().state();
    ASSERT_TRUE(waitUntil([&] { return !state.FingerCapture; }, 5000));
    // Row r lands at y = 199 − r with its grey inverted: row 0 gives 255 at y 199, row 199 gives
    // 56 at y 0, and row 49 gives 206 at y 150.
    EXPECT_EQ(qRed(finger.image().pixel(1, 199)), 255);
    EXPECT_EQ(qRed(finger.image().pixel(152, 0)), 255 - 199);
    EXPECT_EQ(qRed(finger.image().pixel(70, 150)), 255 - 49);
}

TEST_F(FingerprintRead, ShortReplyLeavesTheTopUnpainted)
{
    auto terminal = connectFrom("127.0.0.5");
    named<QPushButton>("sbLer")->click();
    terminal->send("FINGER_init01:" + rows(50) + "FINGER_stop01.");
    MessageState &state = core->handler().state();
    ASSERT_TRUE(waitUntil([&] { return !state.FingerCapture; }, 5000));
    // Fifty rows fill y 199 down to 150, so y 149 stays white.
    EXPECT_EQ(qRed(finger.image().pixel(5, 150)), 255 - 49);
    EXPECT_EQ(qRed(finger.image().pixel(5, 149)), 255);
}

TEST_F(FingerprintRead, ReadyMessageStartsTheNextRead)
{
    auto terminal = connectFrom("127.0.0.5");
    // #F_OK starts a new read with no button pressed.
    terminal->send("#F_OK\r");
    const QByteArray ler = QByteArray("\x1b[?24f\x1b[5i\x11", 11) + QByteArray(1, '\0') + "\x1b[4i";
    ASSERT_TRUE(terminal->waitForData(ler));
    EXPECT_TRUE(core->handler().state().FingerCapture);
    EXPECT_TRUE(finger.isVisible());
}

} // namespace
