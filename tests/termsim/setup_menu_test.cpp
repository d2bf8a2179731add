/*
 * Tests the configuration setup menu at three levels. SetupValues reads and writes the text fields
 * of a ConfigRecord. SetupMenu turns key bytes into screen output, which a ScreenEmulator renders
 * so rows and the cursor can be checked. SetupMenuHandler and ConfigPortListener write a saved
 * menu into a ConfigRecordStore. Edits stay in the menu until '&', and takeSaved then hands the
 * saved values out once. The listener test connects over loopback twice to show that a save from
 * one connection is what the next connection's menu shows.
 */
#include "config_port_listener.h"
#include "config_record_store.h"
#include "harness/loopback_client.h"
#include "network/screen_emulator.h"
#include "setup_menu.h"
#include "setup_menu_handler.h"
#include "tcpconfig/config_layout.h"

#include <gtest/gtest.h>

namespace {

SetupValues sampleValues()
{
    // The mac is a 12-character hex text, the same length fromRecord yields for a stored record.
    SetupValues v;
    v.localIp = "127.0.0.5";
    v.subnet = "255.0.0.0";
    v.gateway = "127.0.0.1";
    v.serverIp = "127.0.0.1";
    v.serverPort = "1001";
    v.mac = "02B4E6000005";
    return v;
}

// A terminal's stored record, in memory, holding the sample values.
std::unique_ptr<ConfigRecordStore> sampleStore()
{
    // load() must succeed before record() is read. EXPECT is used rather than ASSERT because
    // ASSERT cannot appear in a function that returns a value. The sample values are written back
    // through storeWritten as the record's byte form.
    auto store =
        std::make_unique<ConfigRecordStore>(QString(), QHostAddress(QStringLiteral("127.0.0.5")));
    EXPECT_TRUE(store->load());
    ConfigRecord record = store->record();
    sampleValues().applyTo(record);
    EXPECT_TRUE(store->storeWritten(record.toBytes()));
    return store;
}

// The menu as the configuration terminal's screen shows it.
class SetupMenuTest : public ::testing::Test
{
protected:
    // Sends keys to the menu and feeds its output to the screen. The screen's return value, kept
    // in m_askedUpdate, reports whether that output carried the update question. The raw output is
    // returned so a test can check it was empty.
    QByteArray press(const QByteArray &keys)
    {
        const QByteArray out = m_menu.receive(keys);
        m_askedUpdate = m_screen.receive(out);
        return out;
    }

    // Trimmed so checks compare a row's text without its surrounding blanks.
    [[nodiscard]] QByteArray shown(int row) const { return m_screen.line(row).trimmed(); }

    SetupMenu m_menu{sampleValues()};
    ScreenEmulator m_screen;
    bool m_askedUpdate = false;
};

} // namespace

// fromRecord and applyTo work on fixed-width fields. A shorter IP is written padded with zero
// bytes to the field's width of 16. The MAC is read but never written back. Applying unedited
// values leaves the whole record equal to the stored one.
TEST(SetupValues, ReadAndWrittenThroughTheRecordFields)
{
    ConfigRecordStore store(QString(), QHostAddress(QStringLiteral("127.0.0.5")));
    ASSERT_TRUE(store.load());
    ConfigRecord record = store.record();
    const QByteArray storedMac = SetupValues::fromRecord(record).mac;
    EXPECT_EQ(storedMac.size(), 12);

    SetupValues edited = SetupValues::fromRecord(record);
    edited.localIp = "10.20.30.40";
    edited.serverPort = "7";
    edited.mac = "000000000000"; // shown only: never written
    edited.applyTo(record);
    const SetupValues back = SetupValues::fromRecord(record);
    EXPECT_EQ(back.localIp, "10.20.30.40");
    EXPECT_EQ(back.serverPort, "7");
    EXPECT_EQ(back.mac, storedMac);
    // A shorter text leaves no tail of the longer one behind.
    const TextField *ip = RecordLayout::text(QStringLiteral("VIpLocal"));
    EXPECT_EQ(record.slice(ip->offset, ip->width),
              QByteArray("10.20.30.40").leftJustified(16, '\0'));
    // Bytes outside the edited fields are untouched.
    ConfigRecord untouched = store.record();
    SetupValues::fromRecord(untouched).applyTo(untouched);
    EXPECT_EQ(untouched, store.record());
}

// The menu draws nothing before the first key. After "\r", the cursor must rest at row 7, column
// 9, after the "Option:" prompt, and this drawing must not ask the update question.
TEST_F(SetupMenuTest, FirstKeyDrawsTheMenu)
{
    press("\r");
    EXPECT_TRUE(shown(1).contains("Press: '&' to save"));
    EXPECT_TRUE(shown(2).contains("IP address    : 127.0.0.5"));
    EXPECT_TRUE(shown(2).contains("Server IP     : 127.0.0.1"));
    EXPECT_TRUE(shown(3).contains("Server port   : 1001"));
    EXPECT_TRUE(shown(5).contains("MAC           : 02B4E6000005"));
    EXPECT_EQ(shown(7), "Option:");
    EXPECT_EQ(m_screen.row(), 7);
    EXPECT_EQ(m_screen.column(), 9);
    EXPECT_FALSE(m_askedUpdate);
}

// After "1", row 7 becomes the prompt and typed characters echo there. "\r" stores the value in
// edited() and redraws row 2. takeSaved stays empty until "&", which also writes the saved message
// on row 6.
TEST_F(SetupMenuTest, EditedFieldIsRedrawnButNotSavedUntilAmpersand)
{
    press("\r");
    press("1");
    EXPECT_EQ(shown(7), "New IP address:");
    press("10.1.2.3");
    EXPECT_EQ(shown(7), "New IP address: 10.1.2.3");
    press("\r");
    EXPECT_EQ(m_menu.edited().localIp, "10.1.2.3");
    EXPECT_TRUE(shown(2).startsWith("1 IP address    : 10.1.2.3 "));
    EXPECT_FALSE(m_menu.takeSaved().has_value());

    press("&");
    const auto saved = m_menu.takeSaved();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->localIp, "10.1.2.3");
    EXPECT_EQ(saved->serverPort, "1001");
    EXPECT_EQ(shown(6), "Saved. Restarting...");
    EXPECT_FALSE(m_menu.takeSaved().has_value()) << "a save is reported once";
}

// Keys typed into a field and what the field then holds.
struct EditCase
{
    const char *name;
    QByteArray keys;
    // A pointer to the SetupValues member the case checks, so one test can read any field through
    // m_menu.edited().*field.
    QByteArray SetupValues::*field;
    QByteArray expected;
};

void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes press and shown from the fixture and adds only the parameter interface. TestWithParam
// would bring a second ::testing::Test base.
class SetupMenuEditTest : public SetupMenuTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(SetupMenuEditTest, Edits)
{
    const EditCase &c = GetParam();
    press("\r");
    press(c.keys);
    EXPECT_EQ(m_menu.edited().*(c.field), c.expected);
    // Whatever was typed, the menu is back and its rows hold no leftovers.
    EXPECT_EQ(shown(7), "Option:");
    // Row 4 must equal the gateway line built from the current value exactly. A shorter value
    // drawn over a longer one would otherwise leave a visible tail.
    EXPECT_EQ(shown(4), "3 Gateway       : " + m_menu.edited().gateway);
}

// The first key of each sequence picks the field: 1 IP, 2 subnet, 3 gateway, 4 server IP, 5 port.
// Addresses keep digits and dots up to 15 characters, so 20 digits leave "123456789012345". The
// port keeps digits only. \b removes the last character, ESC keeps the old value, and an empty
// entry keeps it too.
INSTANTIATE_TEST_SUITE_P(
    Keys, SetupMenuEditTest,
    ::testing::Values(EditCase{"gateway", "3192.168.0.1\r", &SetupValues::gateway, "192.168.0.1"},
                      EditCase{"shorterValueLeavesNoTail",
                               "3"
                               "10.0.0.1\r"
                               "3"
                               "1.1.1.1\r",
                               &SetupValues::gateway, "1.1.1.1"},
                      EditCase{"lettersRefused", "410.0x.0.2\r", &SetupValues::serverIp,
                               "10.0.0.2"},
                      EditCase{"addressLengthLimited", "31234567890123456789\r",
                               &SetupValues::gateway, "123456789012345"},
                      EditCase{"portDigitsOnly", "51.2a34\r", &SetupValues::serverPort, "1234"},
                      EditCase{"backspaceRemovesLast", "2255.255\b\b\b0.0.0\r",
                               &SetupValues::subnet, "255.0.0.0"},
                      EditCase{"escapeCancels", "510\x1b", &SetupValues::serverPort, "1001"},
                      EditCase{"emptyEntryKeepsValue", "1\r", &SetupValues::localIp, "127.0.0.5"}),
    [](const auto &info) { return std::string(info.param.name); });

// Option 9 asks for a code. updateCode reverses the MAC text and uppercases it, so "02b4e6000005"
// becomes "5000006E4B20". Entering the MAC itself is refused and counted. Typed code characters
// echo as asterisks. The right code is counted as accepted, and the next output no longer carries
// the question.
TEST_F(SetupMenuTest, UpdateQuestionTakesOnlyTheReversedMac)
{
    press("\r");
    press("9");
    EXPECT_TRUE(m_askedUpdate) << "the prompt must carry the update question";
    EXPECT_EQ(SetupMenu::updateCode("02b4e6000005"), "5000006E4B20");
    press("02B4E6000005\r");
    EXPECT_EQ(m_menu.updatesRefused(), 1);
    EXPECT_EQ(shown(6), "Invalid code.");

    press("9");
    press("500000");
    EXPECT_EQ(shown(7), "Update? Code: ******");
    press("6E4B20\r");
    EXPECT_EQ(m_menu.updatesAccepted(), 1);
    EXPECT_EQ(shown(6), "Update accepted.");
    EXPECT_FALSE(m_askedUpdate);
}

TEST_F(SetupMenuTest, UnknownKeysAreIgnored)
{
    press("\r");
    // Keys with no meaning in the menu produce no output at all, not even a redraw.
    EXPECT_TRUE(m_menu.receive("x#,7").isEmpty());
}

TEST(SetupMenuHandler, SaveWritesTheStoredRecord)
{
    auto store = sampleStore();
    // Keys reach the menu through the handler. The store's record changes at '&', not at the Enter
    // that ends an edit.
    SetupMenuHandler handler(*store);
    handler.receive("\r");
    handler.receive("4127.0.0.9\r");
    EXPECT_EQ(SetupValues::fromRecord(store->record()).serverIp, "127.0.0.1") << "not before '&'";
    handler.receive("&");
    EXPECT_EQ(SetupValues::fromRecord(store->record()).serverIp, "127.0.0.9");
    handler.receive("5555\r");
    EXPECT_EQ(SetupValues::fromRecord(store->record()).serverPort, "1001")
        << "edits after the save wait for the next one";
}

TEST(SetupMenuHandler, SavedSettingsOutliveTheConnection)
{
    auto store = sampleStore();
    ConfigPortListener listener;
    listener.setRecordStore(store.get());
    QString error;
    // Port 0 lets the system pick a free port, which port() then reports for the clients.
    ASSERT_TRUE(listener.listen(QHostAddress(QStringLiteral("127.0.0.5")), 0, &error))
        << error.toStdString();
    for (const QByteArray &gateway : {QByteArray("127.0.0.7"), QByteArray("127.0.0.8")}) {
        LoopbackClient client(QStringLiteral("127.0.0.1"));
        client.socket().connectToHost(QHostAddress(QStringLiteral("127.0.0.5")), listener.port());
        ASSERT_TRUE(
            waitUntil([&] { return client.socket().state() == QAbstractSocket::ConnectedState; }));
        client.send("\r");
        ASSERT_TRUE(client.waitForData("Press: '&' to save"));
        // The menu shows what the previous connection saved.
        EXPECT_EQ(client.received().contains("127.0.0.7"), gateway == "127.0.0.8");
        client.send("3" + gateway + "\r&");
        ASSERT_TRUE(client.waitForData("Saved."));
        client.disconnect();
        ASSERT_TRUE(waitUntil([&] { return !listener.hasConnection(); }));
        EXPECT_EQ(SetupValues::fromRecord(store->record()).gateway, gateway);
    }
}
