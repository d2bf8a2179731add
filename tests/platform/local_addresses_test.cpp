// The PC's own IPv4 addresses: up interfaces only, loopback never, in the
// system's order.

#include "harness/lab_network.h"
#include "harness/program_run.h"
#include "platform/local_addresses.h"

#include <QHostAddress>
#include <gtest/gtest.h>

TEST(LocalAddresses, AgreeWithTheSystemsOwnListing)
{
    // -o prints one line per address, -4 limits the output to IPv4, and "up" limits it to
    // interfaces that are up.
    const ProgramRun ip = runProgram("ip", {"-o", "-4", "addr", "show", "up"});
    if (ip.exitCode != 0)
        GTEST_SKIP() << "the ip command is not available to compare with";
    QStringList expected;
    for (const QByteArray &line : ip.out.split('\n')) {
        // "2: eth0    inet 192.0.2.2/24 brd ... scope global eth0 ..."
        const QList<QByteArray> fields = line.simplified().split(' ');
        // fields[1] is the device and fields[3] is address/prefix. Loopback and host-scoped
        // addresses are skipped.
        if (fields.size() < 4 || fields[1] == "lo" || line.contains(" scope host "))
            continue;
        expected << QString::fromLatin1(fields[3].split('/').first());
    }
    // The comparison is exact, so the order must match the system's listing.
    const QStringList addresses = SystemHostInfo().localAddresses();
    EXPECT_EQ(addresses, expected);
    for (const QString &address : addresses)
        EXPECT_FALSE(QHostAddress(address).isLoopback()) << address.toStdString();
}

TEST(LocalAddresses, OnlyUpInterfacesLoopbackExcludedInSystemOrder)
{
    SKIP_WITHOUT_LAB();
    LabNetwork lab(labScript(), 1);
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();
    int exitCode = -1;
    // This adds a second eth0 address, a veth pair with only up0 brought up, and a loopback
    // address. Only eth0's two addresses and up0's address should then be listed, in that order.
    lab.exec("pc",
             {"sh", "-c",
              "ip addr add 10.231.0.2/24 dev eth0 && "
              "ip link add up0 type veth peer name down0 && "
              "ip addr add 10.232.0.1/24 dev up0 && ip link set up0 up && "
              "ip addr add 10.233.0.1/24 dev down0 && ip addr add 127.0.0.9/8 dev lo"},
             &exitCode);
    ASSERT_EQ(exitCode, 0);

    QStringList addresses;
    ASSERT_TRUE(runInNamespace(lab.namespaceOf("pc"),
                               [&] { addresses = SystemHostInfo().localAddresses(); }));
    EXPECT_EQ(addresses, (QStringList{"10.231.0.1", "10.231.0.2", "10.232.0.1"}));
}
