// The address box's list: what a new window lists, how connections keep it in
// the settings file, and how "Limpar Caixa" forgets it.

#include "config_window_fixture.h"
#include "platform/ini_profile.h"
#include "scripted_terminal.h"
#include "tcpconfig/recent_addresses.h"

#include <QAction>

namespace {

// count addresses 10.0.<third>.1, 10.0.<third>.2, ...
QStringList addresses(int third, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("10.0.%1.%2").arg(third).arg(i);
    return list;
}

} // namespace

// One case holds the grid's address column, the recent addresses from settings, this computer's
// addresses, and the list expected.
struct AddressListCase
{
    const char *name;
    QStringList grid;
    QStringList recent;
    QStringList host;
    QStringList expected;
};

void PrintTo(const AddressListCase &c, std::ostream *os)
{
    *os << c.name;
}

class InitialAddressList : public ::testing::TestWithParam<AddressListCase>
{
};

TEST_P(InitialAddressList, TakesGridFromSecondRowThenRecentThenHost)
{
    const AddressListCase &c = GetParam();
    EXPECT_EQ(RecentAddresses::initialList(c.grid, c.recent, c.host), c.expected);
}

// In gridThenNewRecent, row 0 is skipped, giving .2 .3 .4. From the recent list, .3 is already
// present and blanks are dropped, so only .9 is added. Host addresses are used only when nothing
// else gave an item. Recent addresses are added only while the list is shorter than ten, so 4 grid
// items take 6 recent and 11 take none.
INSTANTIATE_TEST_SUITE_P(
    Sources, InitialAddressList,
    ::testing::Values(AddressListCase{"gridThenNewRecent",
                                      {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"},
                                      {"10.0.0.3", "10.0.0.9", "", "", "", "", "", "", "", ""},
                                      {"192.168.1.5"},
                                      {"10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.9"}},
                      AddressListCase{"emptyGridCellsAreKept",
                                      {"10.0.0.1", "", "10.0.0.2"},
                                      {},
                                      {"192.168.1.5"},
                                      {"", "10.0.0.2"}},
                      AddressListCase{"firstRowAloneGivesHostAddresses",
                                      {"10.0.0.1"},
                                      {},
                                      {"192.168.1.5", "172.16.0.2"},
                                      {"192.168.1.5", "172.16.0.2"}},
                      AddressListCase{"recentBlanksAndRepeatsSkipped",
                                      {},
                                      {"10.0.0.7", "", "10.0.0.7", "10.0.0.8"},
                                      {"192.168.1.5"},
                                      {"10.0.0.7", "10.0.0.8"}},
                      AddressListCase{"recentStopsAtTenItems",
                                      QStringList{"row0"} + addresses(1, 4),
                                      addresses(2, 10),
                                      {},
                                      addresses(1, 4) + addresses(2, 6)},
                      AddressListCase{"longGridTakesNoRecent",
                                      QStringList{"row0"} + addresses(1, 11),
                                      addresses(2, 10),
                                      {},
                                      addresses(1, 11)},
                      AddressListCase{"nothingAnywhere", {}, {}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// Writing keeps all eleven under keys 0 to 10, while reading stops at ten.
TEST(RecentAddressesFile, ElevenAreAllWrittenTenAreReadBack)
{
    QTemporaryDir dir;
    IniProfile settings(dir.filePath("varnelo.ini"));
    ASSERT_TRUE(RecentAddresses::write(settings, addresses(3, 11)));
    EXPECT_EQ(settings.keys(RecentAddresses::kSection).size(), 11);
    EXPECT_EQ(settings.readString(RecentAddresses::kSection, "10"), "10.0.3.11");
    EXPECT_EQ(RecentAddresses::read(settings), addresses(3, 10));

    // A shorter list leaves none of the longer one's keys behind.
    ASSERT_TRUE(RecentAddresses::write(settings, addresses(4, 2)));
    // Rewriting with two leaves only keys 0 and 1, so a write removes the keys left over from a
    // longer list.
    EXPECT_EQ(settings.keys(RecentAddresses::kSection), (QStringList{"0", "1"}));
}

class AddressListWindowTest : public ConfigWindowTest
{
protected:
    // Seeds the NKConfig section as numbered keys from 0, the layout the connect test reads back.
    void writeRecent(const QStringList &recent)
    {
        IniProfile settings(settingsFile());
        for (int i = 0; i < recent.size(); ++i)
            ASSERT_TRUE(settings.writeString("NKConfig", QString::number(i), recent.at(i)));
    }
    QComboBox *ipTerm() { return list("IpTerm"); }
};

// Grid row 0 is skipped and .3 is not repeated; the last item, index 3, is the one selected.
TEST_F(AddressListWindowTest, GridAndRecentAddressesWithTheLastSelected)
{
    ASSERT_NO_FATAL_FAILURE(writeRecent({"10.0.0.3", "10.0.0.77"}));
    open({.gridAddresses = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}});

    EXPECT_EQ(itemsOf(ipTerm()), (QStringList{"10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.77"}));
    EXPECT_EQ(ipTerm()->currentIndex(), 3);
    EXPECT_EQ(ipTerm()->currentText(), "10.0.0.77");
}

// With no grid and no recent addresses, the host's own addresses are listed and the last one is
// selected.
TEST_F(AddressListWindowTest, NothingKnownListsThisComputersAddresses)
{
    host.addresses = {"192.168.10.5", "10.1.1.7"};
    open();

    EXPECT_EQ(itemsOf(ipTerm()), host.addresses);
    EXPECT_EQ(ipTerm()->currentText(), "10.1.1.7");
}

// Clearing empties the box and removes the NKConfig section. The next window then lists only the
// grid from row 1, and a window without a grid falls back to the host addresses.
TEST_F(AddressListWindowTest, LimparCaixaForgetsRecentAddressesForTheNextOpening)
{
    ASSERT_NO_FATAL_FAILURE(writeRecent({"10.0.0.50", "10.0.0.51"}));
    host.addresses = {"192.168.10.5"};
    const TcpConfigLinks grid{.gridAddresses = {"10.0.0.1", "10.0.0.2"}};
    open(grid);
    ASSERT_EQ(ipTerm()->count(), 3);

    findNamed<QAction>(window.data(), "LimparCaixa1")->trigger();
    EXPECT_EQ(ipTerm()->count(), 0);
    EXPECT_TRUE(ipTerm()->currentText().isEmpty());
    EXPECT_FALSE(IniProfile(settingsFile()).sectionExists("NKConfig"));

    window->close();
    open(grid);
    EXPECT_EQ(itemsOf(ipTerm()), QStringList{"10.0.0.2"});
    window->close();
    open();
    EXPECT_EQ(itemsOf(ipTerm()), host.addresses);
}

// Connecting writes every item of the box, with the typed address first. One typed plus ten grid
// addresses gives eleven keys, and the next window, which reads at most ten, lists the first ten.
TEST_F(AddressListWindowTest, ConnectingKeepsEveryAddressAndTheNextWindowReadsTen)
{
    if (!canListenOnPort23())
        GTEST_SKIP() << "serving port 23 on a loopback address needs root";
    ScriptedTerminal terminal;
    ASSERT_TRUE(terminal.listening());
    // Ten addresses from the grid, the terminal's typed by hand: eleven items.
    open({.gridAddresses = QStringList{"10.0.5.99"} + addresses(5, 10)});
    ipTerm()->setEditText(terminal.address());
    click("BtConectar");
    ASSERT_TRUE(waitUntil([this] { return status() == "Conectado"; }));

    const QStringList written = QStringList{terminal.address()} + addresses(5, 10);
    EXPECT_EQ(itemsOf(ipTerm()), written);
    IniProfile settings(settingsFile());
    ASSERT_EQ(settings.keys("NKConfig").size(), 11);
    for (int key = 0; key < written.size(); ++key)
        EXPECT_EQ(settings.readString("NKConfig", QString::number(key)), written.at(key)) << key;

    window->close();
    open();
    EXPECT_EQ(itemsOf(ipTerm()), written.mid(0, 10));
}
