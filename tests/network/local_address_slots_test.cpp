/*
 * Tests FillLocalAddresses, which reverses the list, keeps at most four entries (the fifth of five
 * is dropped), moves filled entries ahead of blanks and pads to four slots. JoinLocalAddresses
 * joins only the filled slots with a backslash, and all blanks give an empty string.
 */
#include "network/local_address_slots.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalAddressSlots, KeepsFourLastFirstWithFilledEntriesFirst)
{
    EXPECT_EQ(FillLocalAddresses({"10.0.0.5", "192.168.0.10"}),
              QStringList({"192.168.0.10", "10.0.0.5", "", ""}));
    EXPECT_EQ(FillLocalAddresses({"a", "b", "c", "d", "e"}), QStringList({"d", "c", "b", "a"}));
    EXPECT_EQ(FillLocalAddresses({"10.0.0.5", "", "10.0.1.5"}),
              QStringList({"10.0.1.5", "10.0.0.5", "", ""}));
    EXPECT_EQ(FillLocalAddresses({}), QStringList({"", "", "", ""}));
}

TEST(LocalAddressSlots, JoinsFilledEntriesWithOneBackslash)
{
    EXPECT_EQ(JoinLocalAddresses({"192.168.0.10", "10.0.0.5", "", ""}),
              QStringLiteral("192.168.0.10\\10.0.0.5"));
    EXPECT_EQ(JoinLocalAddresses({"192.168.0.10", "", "", ""}), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(JoinLocalAddresses({"", "", "", ""}), QString());
}

} // namespace
