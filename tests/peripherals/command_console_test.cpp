// The command console: typing commands in decimal notation and sending them,
// the history, the pop-up menu's insertions and the command file, against a
// simulated terminal on loopback.

#include "app/message_components.h"
#include "peripheral_window_fixture.h"
#include "server/message_handler.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>

namespace {

// Fixture helpers that find the console's combo box by object name and convert between its Unicode
// text and bytes through Cp1252. This lets control bytes and bytes 0x80 to 0xFF compare one for
// one with what the simulated terminal receives. The remaining helpers read and write the command
// file in the program folder.
class ConsoleTest : public PeripheralWindowTest
{
protected:
    QComboBox *box() { return named<QComboBox>("cbComando"); }
    QLineEdit *edit() { return box()->lineEdit(); }
    QByteArray boxBytes() { return Cp1252::fromUnicode(box()->currentText()); }
    void setBox(const QByteArray &bytes) { edit()->setText(Cp1252::toUnicode(bytes)); }
    // Clears the box first so leftover text, such as an earlier ERRO!, cannot prefix the command.
    // The characters are then typed one key at a time, and Return takes the same send path a user
    // would.
    void typeAndEnter(const char *text)
    {
        edit()->clear();
        QTest::keyClicks(edit(), QString::fromLatin1(text));
        QTest::keyClick(edit(), Qt::Key_Return);
    }
    QList<QByteArray> items()
    {
        QList<QByteArray> entries;
        for (int i = 0; i < box()->count(); ++i)
            entries.append(Cp1252::fromUnicode(box()->itemText(i)));
        return entries;
    }
    QString commandFile() const { return folders.program + QStringLiteral("Comandos.txt"); }
    QByteArray fileBytes() const
    {
        QFile file(commandFile());
        // A file that cannot be opened reads as "<missing>", so it never compares equal to an
        // empty file, which the Abrir test expects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void writeCommandFile(const QByteArray &content)
    {
        QFile file(commandFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

// Decimal groups are decoded before sending, the box is emptied afterwards and the history keeps
// the decoded bytes. Sending the same command again adds no duplicate and leaves nothing selected.
TEST_F(ConsoleTest, TypedEscapesAreDecodedSentAndRememberedOnce)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    const QByteArray clear("\x1b[H\x1b[J");
    typeAndEnter("<27>[H<27>[J");
    // Sending is asynchronous, so the test polls. On timeout the received bytes are printed in hex
    // because they hold escapes.
    ASSERT_TRUE(waitUntil([&] { return sim.received() == clear; }))
        << sim.received().toHex(' ').constData();
    EXPECT_EQ(boxBytes(), "");
    EXPECT_EQ(items(), QList<QByteArray>({clear}));

    typeAndEnter("<27>[H<27>[J");
    // received() accumulates over the whole test, so the second send shows up as the clear
    // sequence twice.
    ASSERT_TRUE(waitUntil([&] { return sim.received() == clear + clear; }));
    EXPECT_EQ(items(), QList<QByteArray>({clear}));
    EXPECT_EQ(box()->currentIndex(), -1);

    // A new command goes to the top.
    typeAndEnter("abc");
    ASSERT_TRUE(waitUntil([&] { return sim.received().endsWith("abc"); }));
    EXPECT_EQ(items(), QList<QByteArray>({"abc", clear}));
}

struct SendCase
{
    const char *name;
    const char *typed;
    QByteArray sent;
};

void PrintTo(const SendCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConsoleSends : public ConsoleTest, public ::testing::WithParamInterface<SendCase>
{
};

// Each case gets a fresh fixture, so received() starts empty and must equal the expected bytes
// exactly.
TEST_P(ConsoleSends, TheDecodedText)
{
    const SendCase &c = GetParam();
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    typeAndEnter(c.typed);
    ASSERT_TRUE(waitUntil([&] { return sim.received() == c.sent; }))
        << sim.received().toHex(' ').constData();
}

// The zero-byte case needs an explicit length because its literal holds a NUL: 6 bytes for
// ESC[?24c, 4 for ESC[5i, 1 for the zero and 4 for ESC[4i make 15. The last case expects <233> to
// arrive as the single byte 0xE9.
INSTANTIATE_TEST_SUITE_P(Texts, ConsoleSends,
                         ::testing::Values(SendCase{"unclosedGroupUnchanged", "<65", "<65"},
                                           SendCase{"emptyGroupDisappears", "a<>b", "ab"},
                                           SendCase{"zeroByteInsideEnvelope",
                                                    "<27>[?24c<27>[5i<0><27>[4i",
                                                    QByteArray("\x1b[?24c\x1b[5i\0\x1b[4i", 15)},
                                           SendCase{"highByte", "<233>", "\xe9"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Three hundred characters on each side of the groups show the decoding has no 255-character
// limit. This time the BtEnvia button sends the command instead of Return.
TEST_F(ConsoleTest, LongCommandsAreDecodedWhole)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    const QByteArray text(300, 'x');
    setBox(text + "<13><10>" + text + "<27>[4i");
    named<QPushButton>("BtEnvia")->click();
    const QByteArray expected = text + "\r\n" + text + "\x1b[4i";
    // On failure only the size is printed, since 606 bytes of hex would be unreadable.
    ASSERT_TRUE(waitUntil([&] { return sim.received() == expected; })) << sim.received().size();
}

// QLineEdit's default maxLength is 32767, so a 40000-byte paste would be cut short unless the
// console raises the limit. The box must hold every byte and the terminal must receive them all.
TEST_F(ConsoleTest, APastedCommandBeyondALineEditsDefaultLimitIsSentWhole)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    QByteArray text;
    // Appends i modulo 10 as one digit per step, so the loop ends at exactly 40000 bytes.
    for (int i = 0; text.size() < 40000; ++i)
        text += QByteArray::number(i % 10);
    edit()->clear();
    edit()->insert(QString::fromLatin1(text)); // as a paste does
    EXPECT_EQ(boxBytes().size(), text.size());
    named<QPushButton>("BtEnvia")->click();
    // Waits for at least the full size, then compares exactly, so extra or wrong bytes fail the
    // comparison instead of timing out.
    ASSERT_TRUE(waitUntil([&] { return sim.received().size() >= text.size(); }))
        << sim.received().size();
    EXPECT_EQ(sim.received(), text);
}

// "<1b>" holds letters inside a group, so decoding fails: the box shows ERRO!, nothing enters the
// history and nothing is sent.
TEST_F(ConsoleTest, UndecodableTextShowsErroAndSendsNothing)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    typeAndEnter("<1b>[H");
    EXPECT_EQ(box()->currentText(), QStringLiteral("ERRO!"));
    EXPECT_TRUE(items().isEmpty());
    // Anything sent after it arrives alone: nothing went before.
    typeAndEnter("z");
    ASSERT_TRUE(waitUntil([&] { return !sim.received().isEmpty(); }));
    EXPECT_EQ(sim.received(), "z");
}

// With Protocolo=1 in the configuration, the decoded text (with <13> already turned into CR) is
// framed as STX, 'D', the text, then ETX.
TEST_F(ConsoleTest, ProtocolModeFramesTheCommand)
{
    open("Protocolo=1\r\n");
    SimTerminal &sim = terminal("127.0.0.5", true);
    setBox("TEXTO<13>");
    console().sendCommand();
    // The literal is split because "\x02D" would read as one hex escape that swallows the D.
    ASSERT_TRUE(waitUntil([&] {
        return sim.received() == "\x02"
                                 "DTEXTO\r\x03";
    })) << sim.received().toHex(' ').constData();
}

// Control combinations and Esc are appended as raw bytes: Ctrl+E 0x05, Ctrl+G 0x07, Esc 0x1B,
// Ctrl+J 0x0A and Ctrl+Backspace 0x7F. The cursor is left at the end, and plain Backspace still
// deletes.
TEST_F(ConsoleTest, ControlKeysAreAppendedAsBytes)
{
    open();
    setBox("A");
    QTest::keyClick(edit(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(edit(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(edit(), Qt::Key_Escape);
    QTest::keyClick(edit(), Qt::Key_J, Qt::ControlModifier);
    QTest::keyClick(edit(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(boxBytes(), "A\x05\x07\x1b\x0a\x7f");
    EXPECT_EQ(edit()->cursorPosition(), edit()->text().size());
    // An ordinary key still edits.
    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_EQ(boxBytes(), "A\x05\x07\x1b\x0a");
}

// item is the QAction's object name; appended is what that action must add to the box.
struct InsertCase
{
    const char *item;
    QByteArray appended;
};

void PrintTo(const InsertCase &c, std::ostream *os)
{
    *os << c.item;
}

class ConsoleInserts : public ConsoleTest, public ::testing::WithParamInterface<InsertCase>
{
};

// The cursor is moved to the start to show that the insertion still lands at the end and the
// cursor follows it. Comparing hex keeps control bytes readable on failure.
TEST_P(ConsoleInserts, AppendTheirBytesAtTheEnd)
{
    const InsertCase &c = GetParam();
    open();
    setBox("A");
    edit()->setCursorPosition(0);
    named<QAction>(c.item)->trigger();
    EXPECT_EQ(boxBytes().toHex(' '), ("A" + c.appended).toHex(' '));
    EXPECT_EQ(edit()->cursorPosition(), edit()->text().size());
}

INSTANTIATE_TEST_SUITE_P(Items, ConsoleInserts,
                         ::testing::Values(InsertCase{"ESC1", "\x1b"}, InsertCase{"Cr1", "\r"},
                                           InsertCase{"CrLf1", "\r\n"},
                                           InsertCase{"ESCHESCH1", "\x1b[H\x1b[J"},
                                           InsertCase{"ESC4i1", "\x1b[4i"},
                                           InsertCase{"ESC5i1", "\x1b[5i"},
                                           InsertCase{"ESC24hSerial11", "\x1b[?24h"},
                                           InsertCase{"ESC24rSerial01", "\x1b[?24r"},
                                           InsertCase{"ESC24lParalela1", "\x1b[?24l"},
                                           InsertCase{"ESC24cAcionamento1", "\x1b[?24c"},
                                           InsertCase{"ESC24Outros1", "\x1b[?24"}),
                         [](const auto &info) { return std::string(info.param.item); });

struct EditCase
{
    const char *name;
    const char *item;
    QByteArray before;
    QByteArray after;
};

void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConsoleEdits : public ConsoleTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(ConsoleEdits, RewriteTheBox)
{
    const EditCase &c = GetParam();
    open();
    setBox(c.before);
    named<QAction>(c.item)->trigger();
    EXPECT_EQ(boxBytes().toHex(' '), c.after.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Items, ConsoleEdits,
    ::testing::Values(EditCase{"charDigitSevenIsBel", "Chr1", "abc7", "abc\x07"},
                      EditCase{"charDigitZero", "Chr1", "x0", QByteArray("x\0", 2)},
                      EditCase{"charNotDigitUnchanged", "Chr1", "abc", "abc"},
                      EditCase{"charEmptyUnchanged", "Chr1", "", ""},
                      EditCase{"char2TwentySevenIsEsc", "CHAR21", "x27", "x\x1b"},
                      EditCase{"char2OnlyTwoDigits", "CHAR21", "13", "\r"},
                      EditCase{"char2OneCharacterUnchanged", "CHAR21", "7", "7"},
                      EditCase{"char2NotNumberUnchanged", "CHAR21", "a2b", "a2b"},
                      EditCase{"char2SignUnchanged", "CHAR21", "-5", "-5"},
                      EditCase{"cursorLineAndColumn", "ESCLCHLC1", "2;10", "\x1b[02;10H"},
                      EditCase{"cursorOtherSeparator", "ESCLCHLC1", "3.4", "\x1b[03;04H"},
                      EditCase{"cursorOtherCharactersIgnored", "ESCLCHLC1", "L1 , C2:0",
                               "\x1b[01;20H"},
                      EditCase{"cursorLineOnlyEmpties", "ESCLCHLC1", "3", ""},
                      EditCase{"cursorNoColumnDigitsEmpties", "ESCLCHLC1", "3;", ""},
                      EditCase{"cursorNoLineEmpties", "ESCLCHLC1", ";5", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// SalvarLista1 writes the history to Comandos.txt in decimal notation, newest first. LimparLista1
// empties the list but keeps the file, and Carregar1 reads it back in the same order, into
// console().history() as well.
TEST_F(ConsoleTest, SavedHistoryIsRestoredByAtualizar)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    typeAndEnter("<27>[5i");
    setBox("Caf\xe9<13><10>");
    QTest::keyClick(edit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sim.received().endsWith("\r\n"); }));
    const QList<QByteArray> history = items();
    ASSERT_EQ(history, QList<QByteArray>({"Caf\xe9\r\n", "\x1b[5i"}));

    named<QAction>("SalvarLista1")->trigger();
    // cp1252, CR LF, bytes outside 32..126 in decimal notation.
    EXPECT_EQ(fileBytes(), "Caf<233><13><10>\r\n<27>[5i\r\n");

    named<QAction>("LimparLista1")->trigger();
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(QFile::exists(commandFile()));
    named<QAction>("Carregar1")->trigger();
    EXPECT_EQ(items(), history);
    EXPECT_EQ(console().history(), history);
}

// The command file is loaded during open(), each CR LF line decoded into one entry in file order,
// and the box itself starts empty.
TEST_F(ConsoleTest, TheCommandFileIsLoadedAtStart)
{
    writeCommandFile("<27>[H<27>[J\r\nABC\r\n");
    open();
    EXPECT_EQ(items(), QList<QByteArray>({"\x1b[H\x1b[J", "ABC"}));
    EXPECT_EQ(boxBytes(), "");
}

// A line ended by a bare LF still splits, giving "ok\r". "<x>" fails decoding, is kept as its raw
// text, and the box shows ERRO!.
TEST_F(ConsoleTest, AtualizarKeepsAnUndecodableEntryAsReadAndSaysErro)
{
    writeCommandFile("ok<13>\n<x>\r\n");
    open();
    EXPECT_EQ(items(), QList<QByteArray>({"ok\r", "<x>"}));
    EXPECT_EQ(box()->currentText(), QStringLiteral("ERRO!"));
}

// Without a command file, Carregar1 leaves the current history in place instead of clearing it.
TEST_F(ConsoleTest, AtualizarWithoutAFileKeepsTheHistory)
{
    open();
    setBox("abc");
    console().sendCommand();
    named<QAction>("Carregar1")->trigger();
    EXPECT_EQ(items(), QList<QByteArray>({"abc"}));
}

// ExcluirLista1 removes the file, the history and the text being typed.
TEST_F(ConsoleTest, ExcluirDeletesTheFileAndClearsTheList)
{
    writeCommandFile("ABC\r\n");
    open();
    setBox("typed");
    named<QAction>("ExcluirLista1")->trigger();
    EXPECT_FALSE(QFile::exists(commandFile()));
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(boxBytes(), "");
}

// Abrir1 creates an empty file when none exists and asks the desktop to open it once. Calls made
// while opening the window are cleared first, so only this one is counted.
TEST_F(ConsoleTest, AbrirCreatesTheFileAndOpensItInTheEditor)
{
    open();
    desktop.calls.clear();
    named<QAction>("Abrir1")->trigger();
    EXPECT_EQ(fileBytes(), "");
    ASSERT_EQ(desktop.calls.size(), 1);
    EXPECT_EQ(desktop.calls.at(0), (DesktopCall{DesktopCall::Kind::OpenFile, commandFile()}));

    // An existing file is opened as it is.
    writeCommandFile("ABC\r\n");
    named<QAction>("Abrir1")->trigger();
    EXPECT_EQ(fileBytes(), "ABC\r\n");
}

// A failed save must show exactly one prompt, captioned Erro.
TEST_F(ConsoleTest, SaveFailureIsReported)
{
    open();
    setBox("abc");
    console().sendCommand();
    // A folder where the file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(commandFile()));
    named<QAction>("SalvarLista1")->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Erro"));
}

// X11 delivers the Delete key with the text U+007F; it must edit as Delete in
// the console box and in the memo, never append or send a DEL byte.
void pressDeleteAsX11Does(QWidget *target)
{
    const QString del(QChar(0x7f));
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_Delete, del, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_Delete, del, Qt::NoModifier);
}

// With the cursor after 'A', Delete removes 'B', and then a lone press removes 'C'. Return then
// sends just "A", proving no 0x7F byte was added.
TEST_F(ConsoleTest, DeleteWithItsX11TextDeletesInTheBox)
{
    open();
    SimTerminal &sim = terminal("127.0.0.5");
    setBox("ABC");
    edit()->setCursorPosition(1);
    pressDeleteAsX11Does(edit());
    EXPECT_EQ(boxBytes(), "AC");
    // A bare event, as a platform plugin posts it, does the same.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(edit(), &press);
    EXPECT_EQ(boxBytes(), "A");
    QTest::keyClick(edit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !sim.received().isEmpty(); }));
    EXPECT_EQ(sim.received(), "A");
}

// Home then Delete removes the first letter. The serial-test box is ticked with its signals
// blocked, so no test starts. Delete then still edits without setting PcKeySent, while X sets it
// and leaves the memo unchanged.
TEST_F(ConsoleTest, DeleteWithItsX11TextDeletesInTheMemo)
{
    open();
    auto *memo = named<QPlainTextEdit>("mmDados");
    memo->setPlainText(QStringLiteral("linha"));
    QTest::keyClick(memo, Qt::Key_Home);
    pressDeleteAsX11Does(memo);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("inha"));
    // While the serial test runs the memo types into the COM port: Delete is
    // still no character to send there, an ordinary key is.
    auto *serialTest = named<QCheckBox>("cbTesteSerial");
    {
        const QSignalBlocker quiet(serialTest); // ticked without starting a test
        serialTest->setChecked(true);
    }
    MessageState &state = core->handler().state();
    pressDeleteAsX11Does(memo);
    EXPECT_FALSE(state.PcKeySent);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("nha"));
    QTest::keyClick(memo, Qt::Key_X);
    EXPECT_TRUE(state.PcKeySent);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("nha"));
}

// Pressing End, an ordinary key, only clears the bold font set just before and leaves the text
// alone; Esc then empties the memo.
TEST_F(ConsoleTest, EscInTheMemoClearsItAndOtherKeysOnlyResetTheFont)
{
    open();
    auto *memo = named<QPlainTextEdit>("mmDados");
    memo->setPlainText(QStringLiteral("linha"));
    QFont bold = memo->font();
    bold.setBold(true);
    memo->setFont(bold);
    QTest::keyClick(memo, Qt::Key_End);
    EXPECT_FALSE(memo->font().bold());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("linha"));
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_TRUE(memo->toPlainText().isEmpty());
}

} // namespace
