// The kernel's ARP table read into typed entries, their listing order, the
// default gateways of the routing table, and the system host that reads both.

#include "platform/arp_entries.h"
#include "platform/local_addresses.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads a fixture from the source tree's data folder. A failed open is reported with the file name
// and returns empty bytes, which the parsers turn into an empty result.
QByteArray testData(const char *name)
{
    QFile file(QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Builds an expected entry with Dynamic as the default type, so only static rows need to name
// theirs.
ArpEntry entry(const char *ip, std::array<quint8, 6> mac, const char *device,
               ArpEntry::Type type = ArpEntry::Type::Dynamic)
{
    return {QString::fromLatin1(ip), mac, QString::fromLatin1(device), type};
}

// Renders entries as address%device so an ordering check compares one string list, and the same
// address on two devices stays distinct.
QStringList addressesOf(const QList<ArpEntry> &entries)
{
    QStringList addresses;
    for (const ArpEntry &e : entries)
        addresses << e.address + QLatin1Char('%') + e.device;
    return addresses;
}

} // namespace

// One single-row case: kept says whether the row survives parsing, and type is checked only for
// kept rows.
struct ProcNetArpLine
{
    const char *what;
    const char *line;
    bool kept;
    ArpEntry::Type type = ArpEntry::Type::Dynamic;
};

class ProcNetArpLines : public ::testing::TestWithParam<ProcNetArpLine>
{
};

TEST_P(ProcNetArpLines, KeepsCompleteAndPermanentEntriesWithAWellFormedMac)
{
    const ProcNetArpLine c = GetParam();
    // Prepends the kernel file's column header, so the row under test is the second line of the
    // text.
    const QByteArray text =
        QByteArray(
            "IP address       HW type     Flags       HW address            Mask     Device\n") +
        c.line + '\n';
    const QList<ArpEntry> entries = parseProcNetArp(text);
    ASSERT_EQ(entries.size(), c.kept ? 1 : 0) << c.what;
    if (c.kept) {
        EXPECT_EQ(entries[0].type, c.type) << c.what;
    }
}

// Rows are kept when the flags, read as hex with either a 0x or 0X prefix, hold 0x2 or 0x4. Any
// row with 0x4 set comes back Static. Rows are dropped for 0x0, for only other bits such as 0x8,
// or for flags that are not a number. They are also dropped for a MAC that is not six two-digit
// hex groups split by ':' or '-', an IPv6 address, a missing device field, or a blank line. Tabs
// separate fields as spaces do. Names are indexes because the labels hold spaces, which gtest test
// names may not contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcNetArpLines,
    ::testing::Values(
        ProcNetArpLine{"complete", "192.168.0.77  0x1  0x2  aa:02:b4:e6:44:55  *  eth0", true},
        ProcNetArpLine{"permanent and complete",
                       "192.168.0.50  0x1  0x6  02:a0:c1:d2:e1:23  *  eth0", true,
                       ArpEntry::Type::Static},
        ProcNetArpLine{"permanent only", "192.168.0.51  0x1  0x4  02:a0:c1:d2:e1:24  *  eth0", true,
                       ArpEntry::Type::Static},
        ProcNetArpLine{"upper-case flag prefix", "10.0.0.20\t0x1\t0X2\t02-A0-C1-D2-E1-20\t*\teth0",
                       true},
        ProcNetArpLine{"incomplete", "192.168.0.99  0x1  0x0  00:00:00:00:00:00  *  eth0", false},
        ProcNetArpLine{"other flags only", "10.0.0.7  0x1  0x8  02:a0:c1:d2:e1:07  *  eth0", false},
        ProcNetArpLine{"flags not a number", "10.0.0.6  0x1  zz  02:a0:c1:d2:e1:06  *  eth0",
                       false},
        ProcNetArpLine{"short MAC", "192.168.0.200  0x1  0x2  00:1a:2b  *  eth0", false},
        ProcNetArpLine{"MAC not hexadecimal", "10.0.0.10  0x1  0x2  02:a0:c1:d2:e1:0g  *  eth0",
                       false},
        ProcNetArpLine{"MAC with other separators",
                       "10.0.0.11  0x1  0x2  02.a0.c1.d2.e1.11  *  eth0", false},
        ProcNetArpLine{"IPv6 address", "fe80::1  0x1  0x2  02:a0:c1:d2:e1:08  *  eth0", false},
        ProcNetArpLine{"no device field", "10.0.0.5  0x1  0x2  02:a0:c1:d2:e1:05  *", false},
        ProcNetArpLine{"blank line", "", false}),
    [](const auto &info) { return std::to_string(info.index); });

TEST(ProcNetArp, EntriesCarryTheirFieldsInTheFilesOrder)
{
    const QList<ArpEntry> entries = parseProcNetArp(testData("proc_net_arp.txt"));
    // Kept rows come back in file order with address, MAC bytes, device and type all filled in.
    EXPECT_EQ(entries, (QList<ArpEntry>{
                           entry("192.168.0.77", {0xaa, 0x02, 0xb4, 0xe6, 0x44, 0x55}, "eth0"),
                           entry("10.0.0.1", {0x06, 0xc8, 0xf0, 0, 0, 0}, "enx001a2b3c4d6f"),
                           entry("192.168.0.1", {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e}, "eth0"),
                           entry("192.168.0.50", {0x02, 0xa0, 0xc1, 0xd2, 0xe1, 0x23}, "eth0",
                                 ArpEntry::Type::Static),
                           entry("172.16.5.9", {0x0c, 0x11, 0x22, 0x33, 0x44, 0x55}, "wlp3s0")}));
    // macDigits gives the twelve hex digits in upper case with no separators.
    EXPECT_EQ(entries[2].macDigits(), "001A2B3C4D5E");
    // Empty text and lines without enough fields both give an empty list rather than an error.
    EXPECT_TRUE(parseProcNetArp("").isEmpty());
    EXPECT_TRUE(parseProcNetArp("garbage\nmore garbage here and there\n").isEmpty());
}

// Each of the six groups must be exactly two hex digits, and ':' and '-' may even be mixed in one
// address. A missing group, a one-digit group, a non-hex digit, no separators at all, or a leading
// sign each give nullopt.
TEST(ProcNetArp, MacTextInEitherSeparator)
{
    const std::array<quint8, 6> mac{0x02, 0xa0, 0xc1, 0xd2, 0xe1, 0x23};
    EXPECT_EQ(parseMac("02:a0:c1:d2:e1:23"), mac);
    EXPECT_EQ(parseMac("02-A0-C1-D2-E1-23"), mac);
    EXPECT_EQ(parseMac("02:a0-c1:d2:e1:23"), mac);
    EXPECT_FALSE(parseMac("02:a0:c1:d2:e1"));
    EXPECT_FALSE(parseMac("02:a0:c1:d2:e1:2"));
    EXPECT_FALSE(parseMac("02:a0:c1:d2:e1:2x"));
    EXPECT_FALSE(parseMac("02a0c1d2e123"));
    EXPECT_FALSE(parseMac("+2:a0:c1:d2:e1:23"));
}

TEST(ArpListingOrder, ByInterfaceIndexThenAddressUnknownDevicesLastByName)
{
    // Entries on devices in the index map sort by that index, so eth0 at 2 comes before the device
    // at 7, and then by address. Devices missing from the map come after all known ones, ordered
    // by name, so aa0 comes before zz1.
    const QList<ArpEntry> ordered = inListingOrder(
        parseProcNetArp(testData("proc_net_arp_odd.txt")), {{"eth0", 2}, {"enx001a2b3c4d6f", 7}});
    EXPECT_EQ(addressesOf(ordered),
              (QStringList{"10.0.0.2%eth0", "10.0.0.3%eth0", "10.0.0.4%eth0", "10.0.0.20%eth0",
                           "10.0.0.3%enx001a2b3c4d6f", "10.0.0.1%aa0", "10.0.0.9%zz1"}));
    // The address is compared as a number, not as text.
    EXPECT_EQ(addressesOf(inListingOrder(
                  {entry("10.0.0.10", {}, "eth0"), entry("10.0.0.9", {}, "eth0")}, {})),
              (QStringList{"10.0.0.9%eth0", "10.0.0.10%eth0"}));
}

TEST(RouteTable, DefaultGatewayPerInterfaceLowestMetricWins)
{
    // For each interface the default route with the lowest metric supplies the gateway.
    const QHash<QString, QString> gateways = parseDefaultGateways(testData("proc_net_route.txt"));
    EXPECT_EQ(gateways.value("eth0"), "192.168.0.1");
    EXPECT_EQ(gateways.value("enx001a2b3c4d6f"), "10.0.0.254");
    // A default route without a gateway, or one that is down, names none.
    EXPECT_FALSE(gateways.contains("wlp3s0"));
    EXPECT_FALSE(gateways.contains("tun0"));
    EXPECT_FALSE(gateways.contains("docker0"));
    // A header followed by a malformed line gives no gateways at all.
    EXPECT_TRUE(parseDefaultGateways("Iface\tDestination\nbroken line\n").isEmpty());
}

TEST(SystemHostInfo, ReadsTheGivenArpTableAndSaysWhenThereIsNone)
{
    // SystemHostInfo takes the ARP table path first and the route table path second, so the ARP
    // table here comes from a fixture while routes come from the kernel.
    const std::optional<QList<ArpEntry>> entries =
        SystemHostInfo({QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/proc_net_arp.txt"),
                        QStringLiteral("/proc/net/route")})
            .arpEntries();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), 5);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing ARP file gives nullopt, not an empty list, so a caller can tell "no table" from
    // "no entries".
    EXPECT_FALSE(
        SystemHostInfo({dir.filePath("missing"), QStringLiteral("/proc/net/route")}).arpEntries());
}

// Rebuilds the expected set straight from the kernel's file with the same keep rule. Both sides
// are sorted before comparing, so the order arpEntries returns does not matter.
TEST(SystemHostInfo, RealKernelTableIsReadCompletely)
{
    QFile proc(QStringLiteral("/proc/net/arp"));
    ASSERT_TRUE(proc.open(QIODevice::ReadOnly));
    QStringList expected;
    // mid(1) skips the column header. simplified() collapses runs of blanks so fields split on
    // single spaces, and the size check drops the empty piece after the final newline.
    for (const QByteArray &line : proc.readAll().split('\n').mid(1)) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // Base 0 makes toUInt read the 0x prefix as hex; masking with 0x6 keeps rows with either
        // the 0x2 or the 0x4 bit, as the parser does.
        if (f.size() >= 6 && (f[2].toUInt(nullptr, 0) & 0x6) != 0)
            expected << QString::fromLatin1(f[0] + ';' + f[3].toUpper().replace(":", ""));
    }
    const std::optional<QList<ArpEntry>> entries = SystemHostInfo().arpEntries();
    ASSERT_TRUE(entries.has_value());
    QStringList read;
    for (const ArpEntry &e : *entries)
        read << e.address + QLatin1Char(';') + e.macDigits();
    expected.sort();
    read.sort();
    EXPECT_EQ(read, expected);
}

TEST(SystemHostInfo, InterfacesAreTheUpOnesWithTheirGateway)
{
    // Only the route table comes from a fixture here, so eth0's gateway is checked only when this
    // machine has an eth0 among the returned interfaces.
    const QList<NetworkInterface> interfaces =
        SystemHostInfo(
            {QStringLiteral("/proc/net/arp"),
             QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/proc_net_route.txt")})
            .interfaces();
    QStringList local;
    for (const NetworkInterface &iface : interfaces) {
        // Every interface returned must be up and must not be loopback.
        EXPECT_TRUE(iface.up && !iface.loopback) << iface.name.toStdString();
        for (const NetworkInterface::Address &a : iface.ipv4)
            local << a.address;
        if (iface.name == QLatin1String("eth0")) {
            EXPECT_EQ(iface.gateway, "192.168.0.1");
        }
    }
    // The IPv4 addresses collected interface by interface must equal localAddresses, order
    // included.
    EXPECT_EQ(local, SystemHostInfo().localAddresses());
}
