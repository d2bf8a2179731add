/*
 * Checks which addresses the terminal configuration offers and which one it preselects, and how
 * Windows paths map to local ones.
 */
#include "app/config_term_addresses.h"
#include "app/windows_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigTermAddresses, SelectedTerminalListsTheGridAndChoosesItself)
{
    // A selection found in the grid lists the grid and picks its index, 1 here, ignoring the PC's
    // addresses.
    const AddressChoice choice =
        ConfigTermAddresses({"127.0.0.5", "127.0.1.5", "10.0.0.9"}, QStringLiteral("127.0.1.5"),
                            {"192.168.0.10", "", "", ""});
    EXPECT_EQ(choice.items, QStringList({"127.0.0.5", "127.0.1.5", "10.0.0.9"}));
    EXPECT_EQ(choice.selected, 1);
}

TEST(ConfigTermAddresses, WithoutSelectionListsThePcsAddressesAndChoosesTheFirst)
{
    // With no selection, the non-empty PC addresses are listed and the first is chosen.
    const AddressChoice choice =
        ConfigTermAddresses({""}, QString(), {"192.168.0.10", "10.0.0.5", "", ""});
    EXPECT_EQ(choice.items, QStringList({"192.168.0.10", "10.0.0.5"}));
    EXPECT_EQ(choice.selected, 0);
}

TEST(ConfigTermAddresses, EdgesLeaveNothingChosen)
{
    // A selection left over after the server stopped: the grid is empty.
    AddressChoice choice = ConfigTermAddresses({""}, QStringLiteral("127.0.0.5"), {"10.0.0.5"});
    // A grid of one empty entry counts as empty, so the leftover selection finds nothing.
    EXPECT_TRUE(choice.items.isEmpty());
    EXPECT_EQ(choice.selected, -1);
    choice = ConfigTermAddresses({""}, QString(), {"", "", "", ""});
    EXPECT_TRUE(choice.items.isEmpty());
    EXPECT_EQ(choice.selected, -1);
}

TEST(WindowsPaths, DriveRootBecomesTheFileSystemRoot)
{
    // The drive letter is dropped and backslashes become slashes; a relative path stays relative.
    EXPECT_EQ(LocalPathOf(QStringLiteral("C:\\Pelmora\\Tolvex.ini")),
              QStringLiteral("/Pelmora/Tolvex.ini"));
    EXPECT_EQ(LocalPathOf(QStringLiteral("C:\\")), QStringLiteral("/"));
    EXPECT_EQ(LocalPathOf(QStringLiteral("Template\\a.dat")), QStringLiteral("Template/a.dat"));
}

} // namespace
