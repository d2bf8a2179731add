// The arp and ipconfig listings written from kernel tables: byte layout against
// the Windows listings in data/, and readability by the program's readers.

#include "platform/arp_listing_writer.h"
#include "platform/command_runner.h"
#include "platform/ipconfig_listing_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// If the fixture cannot be opened, a failure is recorded and an empty array is returned, so the
// comparison that follows fails as well.
QByteArray testData(const char *name)
{
    QFile file(QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The ARP readers' line rules: trim; skip empty, "Interface", "Endere" and
// "Nenhuma entrada" lines; the IP is the first 16 characters, the MAC the 18
// from position 22, upper-cased without '-'.
QStringList readArpListing(const QByteArray &listing)
{
    QStringList entries;
    // Splitting on '\n' leaves each '\r' on its line; trimmed() then removes it together with the
    // indent.
    for (const QByteArray &raw : listing.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.contains("Interface") || line.contains("Endere") ||
            line.contains("Nenhuma entrada"))
            continue;
        const QByteArray ip = line.left(16).trimmed();
        const QByteArray mac = line.mid(21, 18).trimmed().toUpper().replace("-", "");
        entries << QString::fromLatin1(ip + ';' + mac);
    }
    return entries;
}

// The network information reader: from the first line holding the address,
// the first mask and gateway lines; a value is the line from its first digit;
// a gateway line holding "::" gives the next line's value.
std::pair<QByteArray, QByteArray> readNetworkInfo(const QByteArray &listing,
                                                  const QByteArray &address)
{
    const QList<QByteArray> lines = listing.split('\n');
    auto value = [](QByteArray line) {
        line = line.trimmed();
        qsizetype i = 0;
        while (i < line.size() && !std::isdigit(static_cast<unsigned char>(line[i])))
            ++i;
        return line.mid(i);
    };
    QByteArray mask;
    QByteArray gateway;
    bool maskFound = false;
    bool gatewayFound = false;
    qsizetype start = -1;
    // The search starts at the first line containing the address as a substring. The loop ends as
    // soon as that line is found.
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i)
        if (lines[i].contains(address))
            start = i;
    // An absent address gives two empty values, as in the absentAddress case.
    if (start < 0)
        return {};
    // The scan runs to the end of the listing and keeps only the first mask and the first gateway
    // at or after the start line.
    for (qsizetype i = start; i < lines.size(); ++i) {
        const QByteArray upper = lines[i].toUpper();
        if (!maskFound && upper.contains("SCARA DE SUB-REDE")) {
            mask = value(lines[i]);
            maskFound = true;
        }
        // A label line holding "::" is read as carrying a non-IPv4 gateway, so the value comes
        // from the next line. If there is no next line, the label line itself is used.
        if (!gatewayFound && upper.contains("GATEWAY PADR")) {
            gateway = lines[i].contains("::") && i + 1 < lines.size() ? value(lines[i + 1])
                                                                      : value(lines[i]);
            gatewayFound = true;
        }
    }
    return {mask, gateway};
}

// Aggregate order follows ArpEntry: address, mac, permanent, device.
ArpEntry entry(const char *ip, const char *mac, bool permanent, const char *device)
{
    return {QString::fromLatin1(ip), QString::fromLatin1(mac), permanent,
            QString::fromLatin1(device)};
}

} // namespace

// The entries arrive shuffled, with mixed case and both ':' and '-' separators. The bytes must
// still equal the fixture, so the writer does its own grouping, ordering and MAC formatting.
TEST(ArpListing, ReproducesTheWindowsLayoutByteForByte)
{
    // The two interfaces of data/arp-a.txt, entries given out of order.
    const QList<ArpEntry> entries = {
        entry("10.0.0.255", "ff:ff:ff:ff:ff:ff", true, "usb0"),
        entry("192.168.0.77", "aa:02:b4:e6:44:55", false, "eth0"),
        entry("224.0.0.22", "01:00:5e:00:00:16", true, "eth0"),
        entry("192.168.0.1", "00:1A:2B:3C:4D:5E", false, "eth0"),
        entry("10.0.0.1", "06-c8-f0-00-00-00", false, "usb0"),
        entry("192.168.0.255", "ff:ff:ff:ff:ff:ff", true, "eth0"),
        entry("192.168.0.50", "02:a0:c1:d2:e1:23", false, "eth0"),
    };
    const QList<ArpInterface> interfaces = {{"usb0", "10.0.0.5", 0x12},
                                            {"eth0", "192.168.0.10", 0xb}};
    EXPECT_EQ(arpListing(entries, interfaces), testData("arp-a.txt"));
}

TEST(ArpListing, EmptyTableIsTheWindowsNoEntriesLine)
{
    // An interface with no entries still gives the fixture's no-entries listing.
    EXPECT_EQ(arpListing({}, {{"eth0", "192.168.0.10", 2}}), testData("arp-a-empty.txt"));
}

TEST(ArpListing, InterfaceWithoutAddressOrUnknownDeviceStillListsItsEntries)
{
    // br0 has an empty address, so it is shown as 0.0.0.0. ghost0 is absent from the interface
    // list, so its entries go under index 0x0, after the known interfaces.
    const QByteArray listing = arpListing({entry("10.1.1.1", "02:00:00:00:00:01", false, "br0"),
                                           entry("10.2.2.2", "02:00:00:00:00:02", false, "ghost0")},
                                          {{"br0", "", 5}});
    EXPECT_TRUE(listing.contains("Interface: 0.0.0.0 --- 0x5\r\n"));
    EXPECT_TRUE(listing.contains("Interface: 0.0.0.0 --- 0x0\r\n"));
    EXPECT_LT(listing.indexOf("0x5"), listing.indexOf("0x0"));
    EXPECT_EQ(readArpListing(listing),
              (QStringList{"10.1.1.1;020000000001", "10.2.2.2;020000000002"}));
}

TEST(ProcNetArp, KeepsCompleteAndPermanentEntriesOnly)
{
    // The MAC case is kept as the file has it; entries[2] stays upper-case.
    const QList<ArpEntry> entries = parseProcNetArp(testData("proc_net_arp.txt"));
    // Incomplete (flags 0x0) and malformed MAC lines are gone; order is the file's.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0].address, "192.168.0.77");
    EXPECT_EQ(entries[1].device, "enx001a2b3c4d6f");
    EXPECT_EQ(entries[2].mac, "00:1A:2B:3C:4D:5E");
    EXPECT_FALSE(entries[2].permanent);
    EXPECT_EQ(entries[3].address, "192.168.0.50");
    EXPECT_TRUE(entries[3].permanent);
    EXPECT_EQ(entries[4].device, "wlp3s0");
    // Empty or unparsable input yields an empty list instead of stray entries.
    EXPECT_TRUE(parseProcNetArp("").isEmpty());
    EXPECT_TRUE(parseProcNetArp("garbage\nmore garbage here and there\n").isEmpty());
}

TEST(ProcNetArp, ListingFromKernelTableReadsBackToItsEntries)
{
    const QByteArray listing =
        arpListing(parseProcNetArp(testData("proc_net_arp.txt")),
                   {{"eth0", "192.168.0.10", 2}, {"enx001a2b3c4d6f", "10.0.0.5", 7}});
    EXPECT_EQ(readArpListing(listing),
              (QStringList{"192.168.0.1;001A2B3C4D5E", "192.168.0.50;02A0C1D2E123",
                           "192.168.0.77;AA02B4E64455", "10.0.0.1;06C8F0000000",
                           "172.16.5.9;0C1122334455"}));
    // Same shape as the Windows listing: the type words, CR LF everywhere.
    EXPECT_TRUE(listing.contains("  192.168.0.50          02-a0-c1-d2-e1-23     est\xE1tico\r\n"));
    EXPECT_TRUE(listing.contains("  192.168.0.1           00-1a-2b-3c-4d-5e     din\xE2mico\r\n"));
    // Every line break must be CR LF. Any bare '\n' would make these two counts differ.
    EXPECT_EQ(listing.count('\n'), listing.count("\r\n"));
}

TEST(ProcNetArp, RealKernelTableIsListedCompletely)
{
    QFile proc(QStringLiteral("/proc/net/arp"));
    ASSERT_TRUE(proc.open(QIODevice::ReadOnly));
    const QByteArray table = proc.readAll();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("TEMPMAC.txt"));
    SystemCommandRunner runner;
    // The listing is produced through the runner from the same command text the program issues,
    // with TEMPMAC.txt as the target.
    ASSERT_TRUE(runner.runHidden(QStringLiteral("cmd /k \"arp -a > %1\"").arg(target)));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray listing = written.readAll();

    QStringList expected;
    // mid(1) skips the header row of /proc/net/arp.
    for (const QByteArray &line : table.split('\n').mid(1)) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() >= 6 && (f[2].toUInt(nullptr, 0) & 0x6) != 0)
            expected << QString::fromLatin1(f[0] + ';' + f[3].toUpper().replace(":", ""));
    }
    QStringList read = readArpListing(listing);
    // Both lists are sorted before comparing, because this check covers only content and not
    // order.
    expected.sort();
    read.sort();
    EXPECT_EQ(read, expected);
    // With nothing in the kernel table, the whole listing must equal the empty fixture byte for
    // byte.
    if (expected.isEmpty()) {
        EXPECT_EQ(listing, testData("arp-a-empty.txt"));
    }
}

TEST(RouteTable, DefaultGatewayPerInterfaceLowestMetricWins)
{
    // Per interface, only the default route with the lowest metric counts.
    const QHash<QString, QString> gateways = parseDefaultGateways(testData("proc_net_route.txt"));
    EXPECT_EQ(gateways.value("eth0"), "192.168.0.1");
    EXPECT_EQ(gateways.value("enx001a2b3c4d6f"), "10.0.0.254");
    // A default route without a gateway, or one that is down, names none.
    EXPECT_FALSE(gateways.contains("wlp3s0"));
    EXPECT_FALSE(gateways.contains("tun0"));
    EXPECT_FALSE(gateways.contains("docker0"));
    // A header followed by a malformed line yields no gateways.
    EXPECT_TRUE(parseDefaultGateways("Iface\tDestination\nbroken line\n").isEmpty());
}

TEST(IpconfigListing, ReproducesTheWindowsLayoutByteForByte)
{
    // data/ipconfig-all.txt's header and its second adapter, which has the
    // IPv4 gateway on the label line.
    const QByteArray fixture = testData("ipconfig-all.txt");
    // Both offsets point at the CR LF before an adapter heading. left(first) + mid(second)
    // therefore cuts out exactly the first adapter's block.
    const qsizetype first = fixture.indexOf("\r\nAdaptador Ethernet Ethernet:");
    const qsizetype second = fixture.indexOf("\r\nAdaptador Ethernet Ethernet 2:");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);

    IpconfigAdapter adapter;
    adapter.name = "Ethernet 2";
    adapter.description = "Adaptador USB Ethernet";
    adapter.mac = "00:1a:2b:3c:4d:6f";
    adapter.dhcp = false;
    adapter.addresses = {{"10.0.0.5", "255.0.0.0"}};
    adapter.gateway = "10.0.0.1";
    adapter.dnsServers = {"10.0.0.2"};
    EXPECT_EQ(ipconfigListing("BANCADA01", {adapter}), fixture.left(first) + fixture.mid(second));
}

struct NetworkInfoCase
{
    const char *name;
    const char *address;
    const char *mask;
    const char *gateway;
};

void PrintTo(const NetworkInfoCase &c, std::ostream *os)
{
    *os << c.name;
}

class IpconfigReadBack : public ::testing::TestWithParam<NetworkInfoCase>
{
};

TEST_P(IpconfigReadBack, ReaderFindsMaskAndGatewayOfEachAddress)
{
    // wired has two addresses that share one gateway. isolated has neither a MAC nor a gateway.
    IpconfigAdapter wired;
    wired.name = "eth0";
    wired.description = "eth0";
    wired.mac = "52:54:00:12:34:56";
    wired.addresses = {{"192.168.0.10", "255.255.255.0"}, {"172.20.1.5", "255.255.0.0"}};
    wired.gateway = "192.168.0.1";
    IpconfigAdapter isolated;
    isolated.name = "eth1";
    isolated.description = "eth1";
    isolated.addresses = {{"10.231.0.1", "255.255.255.0"}};
    const QByteArray listing = ipconfigListing("bancada", {wired, isolated});

    const auto [mask, gateway] = readNetworkInfo(listing, GetParam().address);
    EXPECT_EQ(mask, GetParam().mask);
    EXPECT_EQ(gateway, GetParam().gateway);
}

INSTANTIATE_TEST_SUITE_P(Adapters, IpconfigReadBack,
                         ::testing::Values(NetworkInfoCase{"firstAddress", "192.168.0.10",
                                                           "255.255.255.0", "192.168.0.1"},
                                           NetworkInfoCase{"secondAddressOfAdapter", "172.20.1.5",
                                                           "255.255.0.0", "192.168.0.1"},
                                           NetworkInfoCase{"noGateway", "10.231.0.1",
                                                           "255.255.255.0", ""},
                                           NetworkInfoCase{"absentAddress", "10.9.9.9", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// Unset MAC, DHCP and DNS fields drop their lines entirely. The gateway label is always written
// and ends ": \r\n" when it has no value.
TEST(IpconfigListing, OptionalLinesAreLeftOutWhenUnknown)
{
    IpconfigAdapter bare;
    bare.name = "veth0";
    bare.description = "veth0";
    bare.addresses = {{"10.0.0.1", "255.255.255.252"}};
    const QByteArray listing = ipconfigListing("pc", {bare});
    EXPECT_FALSE(listing.contains("F\xEDsico"));
    EXPECT_FALSE(listing.contains("DHCP"));
    EXPECT_FALSE(listing.contains("Servidores DNS"));
    EXPECT_TRUE(listing.endsWith("   Gateway Padr\xE3o. . . . . . . . . . . . . . . : \r\n"));
    EXPECT_EQ(listing.count('\n'), listing.count("\r\n"));
}
