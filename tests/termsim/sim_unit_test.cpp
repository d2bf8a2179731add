// Whole simulated terminals made from a terminals file, against a loopback
// server: each line's display, mode and devices show in what the terminal
// answers; its address, server and MAC reach its configuration record; a
// network configuration moves its port 23 along with it and rewrites the record.

#include "greeting_server.h"
#include "harness/loopback_client.h"
#include "net_config_listener.h"
#include "network/net_config_frame.h"
#include "setup_values.h"
#include "sim_options.h"
#include "sim_unit.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_record.h"
#include "terminals_file.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// Longer than the single-terminal limit, because waits here cover several terminals and a
// simulated reboot.
constexpr int kTimeoutMs = 8000;

// Units made from terminals file text, each started against the greeting server.
class SimUnitTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    // Builds settings by parsing a command line as the program would, pointed at the fixture's
    // server with a 100 ms reconnect pause. ASSERT cannot be used in a function that returns a
    // value, so a parse error is reported with EXPECT and the settings are returned anyway.
    SimUnitSettings defaults(const QStringList &extra = {}) const
    {
        const SimOptions o =
            SimOptions::parse(QStringList{"varnelo-termsim", "--server",
                                          QStringLiteral("127.0.0.1:%1").arg(server.port()),
                                          "--reconnect-delay", "100"} +
                              extra);
        EXPECT_TRUE(o.error.isEmpty()) << o.error.toStdString();
        return o.unitDefaults();
    }

    // The ASSERT inside startUnit only returns from startUnit; ASSERT_NO_FATAL_FAILURE stops the
    // loop at the first unit that fails.
    void startFile(const QByteArray &text, const SimUnitSettings &base)
    {
        const TerminalsFile file = ParseTerminalsFile(text, QStringLiteral("t.terminals"), base);
        ASSERT_TRUE(file.errors.isEmpty()) << file.errors.join('\n').toStdString();
        for (const SimUnitSettings &s : file.units)
            ASSERT_NO_FATAL_FAILURE(startUnit(s));
    }

    void startUnit(const SimUnitSettings &s)
    {
        // The unit is pushed before open(), so the vector owns it and destroys it at teardown even
        // when open() or start() fails.
        units.push_back(std::make_unique<SimUnit>(s));
        QString error;
        ASSERT_TRUE(units.back()->open(&error)) << error.toStdString();
        ASSERT_TRUE(units.back()->start(&error)) << error.toStdString();
    }

    // The server's socket for the terminal at address, once it has connected.
    QTcpSocket *peer(const QString &address)
    {
        // Closed peers stay in the list, so only a socket still in ConnectedState counts. If none
        // connects in time, the result is nullptr.
        QTcpSocket *found = nullptr;
        waitUntil(
            [&] {
                for (const auto &p : server.peers()) {
                    if (p.address == address && p.socket &&
                        p.socket->state() == QAbstractSocket::ConnectedState)
                        found = p.socket;
                }
                return found != nullptr;
            },
            kTimeoutMs);
        return found;
    }

    // The configuration port's answer to request, read until enough(answer) holds.
    static QByteArray ask(SimTerminal &terminal, const QByteArray &request,
                          const std::function<bool(const QByteArray &)> &enough)
    {
        ConfigPortListener *port = terminal.configPort();
        QTcpSocket socket;
        // Each ask opens a fresh connection to wherever the terminal's configuration port listens
        // now, so it follows the port after a move.
        socket.connectToHost(port->address(), port->port());
        QByteArray answer;
        // No timeout is passed, so waitUntil's own default applies; on failure an empty answer is
        // returned.
        if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
            return answer;
        socket.write(request);
        waitUntil(
            [&] {
                // The answer may arrive in several pieces, so it is accumulated until the caller's
                // condition holds or the time runs out.
                answer += socket.readAll();
                return enough(answer);
            },
            kTimeoutMs);
        socket.disconnectFromHost();
        // Returns only after the listener drops the connection, so each ask starts against a port
        // holding no connection.
        waitUntil([&] { return !port->hasConnection(); });
        return answer;
    }

    // The record as the framed protocol's read returns it.
    static QByteArray readRecord(SimTerminal &terminal)
    {
        // Reads until at least a full record's worth of bytes has arrived.
        return ask(terminal, "\x82L123456\x83",
                   [](const QByteArray &a) { return a.size() >= kRecordSize; });
    }

    static SetupValues valuesOf(const QByteArray &bytes)
    {
        ConfigRecord record;
        // left() drops anything beyond one record, and the bytes are written from offset 0 into an
        // empty record before the values are taken out.
        record.write(0, bytes.left(kRecordSize));
        return SetupValues::fromRecord(record);
    }

    static QByteArray storedBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    GreetingServer server{"READY"};
    std::vector<std::unique_ptr<SimUnit>> units;
};

TEST_F(SimUnitTest, EachLineOfTheFileIsATerminalOfItsOwnKind)
{
    // Four kinds of terminal: a large protocol one with a refusing printer, a protocol one with no
    // devices, one with every default device including the --scale given here, and one with only a
    // scale and its own weight.
    ASSERT_NO_FATAL_FAILURE(startFile("127.0.0.31 size=8x20 protocol printer=refuse\n"
                                      "127.0.0.32 protocol printer=none\n"
                                      "127.0.0.33\n"
                                      "127.0.0.34 scale weight=\"  7,500 kg\"\n",
                                      defaults({"--scale"})));
    ASSERT_EQ(units.size(), 4u);
    for (const auto &u : units) {
        // Each unit is waited for until its display shows its own address, which means it has
        // connected and been greeted.
        const QByteArray address = u->terminal().settings().source.toString().toLatin1();
        ASSERT_TRUE(
            waitUntil([&] { return u->terminal().display().text().contains(address); }, kTimeoutMs))
            << address.constData();
    }
    EXPECT_EQ(units[0]->terminal().display().row(0), "127.0.0.31          ");
    // size=8x20 gives 8 rows; the third line gives no size and keeps the 16-column default.
    EXPECT_EQ(units[0]->terminal().display().rows(), 8);
    EXPECT_EQ(units[2]->terminal().display().row(0), "127.0.0.33      ");

    // Two characters printed in protocol mode: a refusing printer answers
    // each, a terminal without printers answers nothing.
    const QByteArray print = "\x02Pab\x03";
    peer("127.0.0.31")->write(print);
    peer("127.0.0.32")->write(print);
    // The fingerprint module is asked to start (Habilita: 0x02 0x00) and the
    // scale for its weight (ENQ on serial 1).
    const char habilitaAndEnq[] = "\x1b[?24f\x1b[5i\x02\x00\x1b[4i\x1b[?24h\x1b[5i\x05\x1b[4i";
    // Built with an explicit length so that the embedded 0x00 byte is kept; sizeof minus one drops
    // only the terminator.
    const QByteArray ask(habilitaAndEnq, sizeof habilitaAndEnq - 1);
    peer("127.0.0.33")->write(ask);
    peer("127.0.0.34")->write(ask);

    const QByteArray refusal = PeripheralDevices::kRefusal;
    // Two printed characters give one refusal each.
    EXPECT_TRUE(waitUntil([&] { return server.receivedFrom("127.0.0.31") == refusal + refusal; },
                          kTimeoutMs))
        << server.receivedFrom("127.0.0.31").toHex(' ').toStdString();
    // The third line keeps all default devices, so it answers both the fingerprint request and the
    // scale request, the latter with the weight that no line set.
    EXPECT_TRUE(waitUntil(
        [&] {
            const QByteArray got = server.receivedFrom("127.0.0.33");
            return got.contains("BIO:SD") && got.contains("  1,250 kg\x03");
        },
        kTimeoutMs))
        << server.receivedFrom("127.0.0.33").toStdString();
    // The fourth line lists only a scale, so exactly its own weight comes back and nothing for the
    // fingerprint request.
    EXPECT_TRUE(waitUntil([&] { return server.receivedFrom("127.0.0.34") == "  7,500 kg\x03"; },
                          kTimeoutMs))
        << server.receivedFrom("127.0.0.34").toStdString();
    // Give the terminals without the device time to answer if they wrongly would.
    QTest::qWait(300);
    EXPECT_EQ(server.receivedFrom("127.0.0.32"), "");
    EXPECT_EQ(server.receivedFrom("127.0.0.34"), "  7,500 kg\x03")
        << "no fingerprint module listed";
    EXPECT_TRUE(units[1]->terminal().display().portLog('l').contains("ab"))
        << "what is sent to a missing printer is still kept for dump";
}

TEST_F(SimUnitTest, RecordMadeAnewCarriesTheTerminalsAddressServerAndMac)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Putting the terminals file in the temporary folder makes the relative record= path resolve
    // beside it.
    const QString file = dir.filePath(QStringLiteral("t.terminals"));
    const TerminalsFile parsed = ParseTerminalsFile(
        "127.0.0.36 mac=02:b4:e6:00:00:36 config-port record=recs/t36.rec\n", file, defaults());
    ASSERT_TRUE(parsed.errors.isEmpty()) << parsed.errors.join('\n').toStdString();
    SimUnitSettings s = parsed.units.first();
    s.configPortNumber = 0; // any free port: the record is the point here
    ASSERT_NO_FATAL_FAILURE(startUnit(s));
    ASSERT_NE(peer(QStringLiteral("127.0.0.36")), nullptr);
    SimTerminal &terminal = units[0]->terminal();

    // The framed protocol's read returns the terminal's own address, server
    // and MAC, the set-up menu shows them, and the file beside the terminals
    // file holds them.
    const QByteArray record = readRecord(terminal);
    ASSERT_EQ(record.size(), kRecordSize);
    const SetupValues read = valuesOf(record);
    // The MAC is stored without colons and in upper case.
    EXPECT_EQ(read.mac, "02B4E6000036");
    EXPECT_EQ(read.localIp, "127.0.0.36");
    EXPECT_EQ(read.serverIp, "127.0.0.1");
    // The server address and port come from the --server option in defaults().
    EXPECT_EQ(read.serverPort, QByteArray::number(server.port()));
    const QByteArray screen =
        ask(terminal, "\r", [](const QByteArray &a) { return a.contains("02B4E6000036"); });
    EXPECT_TRUE(screen.contains("02B4E6000036")) << screen.toStdString();
    EXPECT_TRUE(screen.contains("127.0.0.36")) << screen.toStdString();
    // Only the 257 bytes from offset 2 are compared between the stored file and the read record.
    EXPECT_EQ(storedBytes(dir.filePath(QStringLiteral("recs/t36.rec"))).mid(2, 257),
              record.mid(2, 257));
}

// Each case sends the terminal a network configuration with one set of
// values; a read afterwards and the record file show exactly those.
struct AppliedCase
{
    const char *name;
    QString oldAddress; // one per case: the cases run side by side
    QString newAddress;
    QString localPort;
    QString mask;
    QString gateway;
};

// Lets gtest print the case's name instead of its raw bytes.
void PrintTo(const AppliedCase &c, std::ostream *os)
{
    *os << c.name;
}

class AppliedNetworkTest : public SimUnitTest, public ::testing::WithParamInterface<AppliedCase>
{
};

TEST_P(AppliedNetworkTest, RecordThenHoldsTheAppliedSettings)
{
    const AppliedCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString recordFile = dir.filePath(QStringLiteral("t.rec"));
    // --reboot-ms 300 keeps the restart after the frame short enough to wait for.
    SimUnitSettings s = defaults({"--config-port", "--reboot-ms", "300"});
    s.configPortNumber = 0; // any free port: port 23 would need root
    s.terminal.source = QHostAddress(c.oldAddress);
    s.terminal.mac = QStringLiteral("02B4E6000040");
    s.terminal.recordFile = recordFile;
    ASSERT_NO_FATAL_FAILURE(startUnit(s));
    ASSERT_NE(peer(c.oldAddress), nullptr);
    SimTerminal &terminal = units[0]->terminal();
    const QByteArray beforeBytes = readRecord(terminal);
    const SetupValues before = valuesOf(beforeBytes);
    ASSERT_EQ(before.localIp, c.oldAddress.toLatin1());

    // A second server, so that the new server port is not the old one.
    GreetingServer second{"AGAIN"};
    ASSERT_TRUE(second.listen());
    // Only the MAC matches the terminal; every other field is new, and the server port is the
    // second server's.
    const NetConfigFields fields{
        s.terminal.mac, c.newAddress, c.localPort, "127.0.0.1", QString::number(second.port()),
        c.mask,         c.gateway,    "",          ""};
    QUdpSocket udp;
    // Sent to the terminal's old address, where it still listens for network configuration.
    udp.writeDatagram(NetConfigFrame(fields, NetConfigForm::Unicast), QHostAddress(c.oldAddress),
                      kNetConfigPort);
    // Waits for the reboot to begin, then to end. Checking only the end could pass before the
    // frame was even handled.
    ASSERT_TRUE(waitUntil([&] { return units[0]->netConfig()->isRebooting(); }, kTimeoutMs));
    ASSERT_TRUE(waitUntil([&] { return !units[0]->netConfig()->isRebooting(); }, kTimeoutMs));
    ASSERT_EQ(terminal.configPort()->address().toString(), c.newAddress);

    const QByteArray record = readRecord(terminal);
    ASSERT_EQ(record.size(), kRecordSize);
    // Starts from the old values, so only the six network fields are expected to differ.
    SetupValues expected = before;
    expected.localIp = c.newAddress.toLatin1();
    expected.localPort = c.localPort.toLatin1();
    expected.serverIp = "127.0.0.1";
    expected.serverPort = QByteArray::number(second.port());
    expected.subnet = c.mask.toLatin1();
    expected.gateway = c.gateway.toLatin1();
    EXPECT_EQ(valuesOf(record), expected);
    // Applying the expected values to a copy of the old bytes gives the exact record, which
    // catches any change to bytes SetupValues does not hold.
    ConfigRecord untouched;
    untouched.write(0, beforeBytes);
    expected.applyTo(untouched);
    EXPECT_EQ(record, untouched.toBytes()) << "no other byte changes";
    EXPECT_EQ(storedBytes(recordFile).mid(2, 257), record.mid(2, 257));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, AppliedNetworkTest,
    ::testing::Values(AppliedCase{"newAddressAndServer", "127.0.3.40", "127.0.4.40", "1001",
                                  "255.255.255.0", "0.0.0.0"},
                      AppliedCase{"maskGatewayAndOwnPort", "127.0.3.41", "127.0.4.41", "2002",
                                  "255.255.0.0", "127.0.0.254"}),
    [](const ::testing::TestParamInfo<AppliedCase> &info) { return info.param.name; });

TEST(ConfigRecordStoreMac, NewRecordsTakeTheGivenMacAndOldFilesKeepTheirs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QHostAddress address(QStringLiteral("127.0.0.37"));
    const TextField *mac = RecordLayout::text(QStringLiteral("edMac"));
    const auto macOf = [&](const ConfigRecordStore &s) {
        return s.record().toBytes().mid(mac->offset, 12);
    };

    // No folder means no file to read, so the MAC is made from the address: 127 is 7F, 0 and 0 are
    // 00, and 37 is 25.
    ConfigRecordStore derived(QString(), address);
    ASSERT_TRUE(derived.load());
    EXPECT_EQ(macOf(derived), "02507F000025") << "0250 and the address in hexadecimal";

    // A given MAC is upper-cased into the new record.
    ConfigRecordStore given(dir.path(), address, "123456", "02b4e6000037");
    ASSERT_TRUE(given.load());
    EXPECT_EQ(macOf(given), "02B4E6000037");

    // The file now exists: a terminal given another MAC reads the record's own.
    ConfigRecordStore again(dir.path(), address, "123456", "02B4E6009999");
    ASSERT_TRUE(again.load());
    EXPECT_EQ(macOf(again), "02B4E6000037");
}

TEST_F(SimUnitTest, NetworkConfigurationMovesPort23WithTheTerminal)
{
    // Binding port 23 needs root, so other users skip the test.
    if (geteuid() != 0)
        GTEST_SKIP() << "port 23 can only be served as root";
    const QString oldAddress = QStringLiteral("127.0.0.38");
    const QString newAddress = QStringLiteral("127.0.1.38");
    SimUnitSettings s = defaults({"--config-port", "--reboot-ms", "300"});
    s.terminal.source = QHostAddress(oldAddress);
    s.terminal.mac = QStringLiteral("02B4E6000038");
    ASSERT_NO_FATAL_FAILURE(startUnit(s));
    ASSERT_NE(peer(oldAddress), nullptr);

    // Connects and waits until the socket leaves the connecting and lookup states. Only a
    // completed connection counts; a refusal or a timeout gives false.
    const auto port23Answers = [](const QString &address) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(address), ConfigPortListener::kPort);
        waitUntil(
            [&] {
                return probe.state() != QAbstractSocket::ConnectingState &&
                       probe.state() != QAbstractSocket::HostLookupState;
            },
            kTimeoutMs);
        return probe.state() == QAbstractSocket::ConnectedState;
    };
    EXPECT_TRUE(port23Answers(oldAddress));

    QUdpSocket udp;
    udp.writeDatagram(
        NetConfigFrame({s.terminal.mac, newAddress, "1001", "127.0.0.1",
                        QString::number(server.port()), "255.255.255.0", "0.0.0.0", "", ""},
                       NetConfigForm::Unicast),
        QHostAddress(oldAddress), kNetConfigPort);
    ASSERT_TRUE(waitUntil([&] { return units[0]->netConfig()->isRebooting(); }, kTimeoutMs));
    // While rebooting, neither the old nor the new address serves port 23.
    EXPECT_FALSE(port23Answers(oldAddress)) << "away while it restarts";
    EXPECT_FALSE(port23Answers(newAddress)) << "away while it restarts";

    // Reconnection from the new address marks the end of the reboot, after which only the new
    // address answers.
    ASSERT_NE(peer(newAddress), nullptr) << "connected again from its new address";
    EXPECT_TRUE(port23Answers(newAddress));
    EXPECT_FALSE(port23Answers(oldAddress));
}

} // namespace
