// Mask and gateway of one of the PC's addresses, from the PC's interfaces.

#include "harness/fake_host_info.h"
#include "network/network_info.h"

#include <gtest/gtest.h>

namespace {

// Builds an interface that is up, with the given IPv4 address and mask pairs and its gateway.
NetworkInterface adapter(const char *name, QList<NetworkInterface::Address> ipv4,
                         const char *gateway)
{
    NetworkInterface iface;
    iface.name = QString::fromLatin1(name);
    iface.up = true;
    iface.ipv4 = std::move(ipv4);
    iface.gateway = QString::fromLatin1(gateway);
    return iface;
}

struct InfoCase
{
    const char *what;
    const char *address;
    const char *mask;
    const char *gateway;
};

class ReadNetworkInfoCases : public ::testing::TestWithParam<InfoCase>
{
};

TEST_P(ReadNetworkInfoCases, TheAdapterHoldingTheAddressGivesItsMaskAndGateway)
{
    const InfoCase &c = GetParam();
    FakeHostInfo host;
    host.ifaces = {
        adapter("eth0", {{"10.0.0.10", "255.0.0.0"}, {"172.16.0.9", "255.255.0.0"}}, "10.0.0.254"),
        adapter("usb0", {{"10.0.0.1", "255.255.255.0"}}, "10.0.0.253"),
        adapter("lab0", {{"10.231.0.1", "255.255.255.0"}}, ""),
        adapter("twin0", {{"10.0.0.1", "255.255.0.0"}}, "10.0.0.252")};
    const NetworkInfo info = ReadNetworkInfo(host, QString::fromLatin1(c.address));
    EXPECT_EQ(info.mask, QString::fromLatin1(c.mask)) << c.what;
    EXPECT_EQ(info.gateway, QString::fromLatin1(c.gateway)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNetworkInfoCases,
    ::testing::Values(InfoCase{"first address", "10.0.0.10", "255.0.0.0", "10.0.0.254"},
                      InfoCase{"second address of an adapter", "172.16.0.9", "255.255.0.0",
                               "10.0.0.254"},
                      InfoCase{"whole address only, first adapter holding it", "10.0.0.1",
                               "255.255.255.0", "10.0.0.253"},
                      InfoCase{"no gateway", "10.231.0.1", "255.255.255.0", ""},
                      InfoCase{"not the PC's", "10.9.9.9", "", ""}, InfoCase{"empty", "", "", ""}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ReadNetworkInfo, NothingWithoutInterfaces)
{
    FakeHostInfo host;
    // A default FakeHostInfo has no interfaces, so both fields stay empty.
    const NetworkInfo info = ReadNetworkInfo(host, "10.0.0.5");
    EXPECT_TRUE(info.mask.isEmpty());
    EXPECT_TRUE(info.gateway.isEmpty());
}

} // namespace
