// Mask and gateway of one of the PC's addresses from the "ipconfig /all" listing.

#include "harness/fake_command_runner.h"
#include "network/network_info.h"
#include "platform/cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray fixture()
{
    QFile file(QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/ipconfig-all.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QStringList lines(const QByteArray &bytes)
{
    QStringList result;
    for (const QByteArray &line : bytes.split('\n'))
        result << Cp1252::toUnicode(line);
    return result;
}

TEST(ParseNetworkInfo, Ipv6GatewayFirstTakesTheAddressBelow)
{
    const NetworkInfo info = ParseNetworkInfo(lines(fixture()), "192.168.0.10");
    EXPECT_EQ(info.mask, "255.255.255.0");
    EXPECT_EQ(info.gateway, "192.168.0.1");
}

TEST(ParseNetworkInfo, GatewayOnTheLabelLineIsTakenFromIt)
{
    const NetworkInfo info = ParseNetworkInfo(lines(fixture()), "10.0.0.5");
    EXPECT_EQ(info.mask, "255.0.0.0");
    EXPECT_EQ(info.gateway, "10.0.0.1");
}

TEST(ParseNetworkInfo, AddressMustStandAlone)
{
    // 10.0.0.1 is inside 10.0.0.10: only the second adapter's block is its own.
    const QStringList listing{
        "Adaptador Ethernet Ethernet:",
        "   Endere\u00e7o IPv4. . . . . . . . . . . . . . .  : 10.0.0.10(Preferencial)",
        "   M\u00e1scara de Sub-rede . . . . . . . . . . . . : 255.0.0.0",
        "   Gateway Padr\u00e3o. . . . . . . . . . . . . . . : 10.0.0.254",
        "Adaptador Ethernet Ethernet 2:",
        "   Endere\u00e7o IPv4. . . . . . . . . . . . . . .  : 10.0.0.1(Preferencial)",
        "   M\u00e1scara de Sub-rede . . . . . . . . . . . . : 255.255.255.0",
        "   Gateway Padr\u00e3o. . . . . . . . . . . . . . . : 10.0.0.253"};
    const NetworkInfo info = ParseNetworkInfo(listing, "10.0.0.1");
    EXPECT_EQ(info.mask, "255.255.255.0");
    EXPECT_EQ(info.gateway, "10.0.0.253");
    const NetworkInfo absent = ParseNetworkInfo(lines(fixture()), "10.9.9.9");
    EXPECT_TRUE(absent.mask.isEmpty() && absent.gateway.isEmpty());
}

TEST(ParseNetworkInfo, EmptyGatewayNeverTakesTheNextLabelsValue)
{
    const QStringList listing{
        "   Endere\u00e7o IPv4. . . . . . . . . . . . . . .  : 10.231.0.1(Preferencial)",
        "   M\u00e1scara de Sub-rede . . . . . . . . . . . . : 255.255.255.0",
        "   Gateway Padr\u00e3o. . . . . . . . . . . . . . . : ",
        "   Servidores DNS. . . . . . . . . . . . . . . : 10.231.0.53"};
    const NetworkInfo info = ParseNetworkInfo(listing, "10.231.0.1");
    EXPECT_EQ(info.mask, "255.255.255.0");
    EXPECT_EQ(info.gateway, "");
}

TEST(ReadNetworkInfo, RunsIpconfigIntoNetInfoAndDeletesIt)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + '/';
    FakeCommandRunner runner;
    runner.ipconfigListing = fixture();
    const NetworkInfo info = ReadNetworkInfo(runner, folder, "10.0.0.5");
    EXPECT_EQ(info.mask, "255.0.0.0");
    EXPECT_EQ(info.gateway, "10.0.0.1");
    ASSERT_EQ(runner.ran.size(), 1);
    EXPECT_EQ(runner.ran[0].commandLine,
              QStringLiteral("cmd /k \"ipconfig /all > %1NetInfo.txt\"").arg(folder));
    EXPECT_TRUE(runner.ran[0].highPriority);
    EXPECT_FALSE(QFile::exists(folder + "NetInfo.txt"));
}

TEST(ReadNetworkInfo, NothingWhenTheListingCannotBeMade)
{
    QTemporaryDir temp;
    FakeCommandRunner runner;
    runner.startFails = true;
    runner.ipconfigListing = fixture();
    const NetworkInfo info = ReadNetworkInfo(runner, temp.path() + '/', "10.0.0.5");
    EXPECT_TRUE(info.mask.isEmpty());
    EXPECT_TRUE(info.gateway.isEmpty());
}

} // namespace
