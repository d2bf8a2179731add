/*
 * Tests the mapping from COM names to Unix device paths, and the Qt serial device behind
 * SerialPort. SerialDeviceFor is checked against a table of names, VARNELO_<name> environment
 * variables and [SerialDevices] entries in an IniProfile; the variable wins over the settings
 * entry. The device tests run over a socat pty pair whose two links are mapped to COM5 and COM6
 * through those variables, so writes on one end are read on the other. They cover byte transfer,
 * CTS, close reporting, reopening and loss of the device, and missing or non-serial devices must
 * fail to open with a reason.
 */
#include "harness/loopback_client.h"
#include "platform/ini_profile.h"
#include "platform/serial_port.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one scope and removes it afterwards.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QString &value) : m_name(name)
    {
        // A null value leaves the variable unset. The destructor removes it regardless, which also
        // clears any value it had before the scope.
        if (!value.isNull())
            qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv() { qunsetenv(m_name); }

private:
    // Only the pointer is kept, so the string it points to must stay alive until destruction.
    const char *m_name;
};

} // namespace

struct DeviceCase
{
    const char *name;
    QString comName;
    QString environment; // VARNELO_<comName upper case>, null for unset
    QString settings;    // [SerialDevices] <comName> in the settings file, null for none
    QString expected;
};

void PrintTo(const DeviceCase &c, std::ostream *os)
{
    *os << c.name;
}

class SerialDeviceMapping : public ::testing::TestWithParam<DeviceCase>
{
};

TEST_P(SerialDeviceMapping, FollowsTheOverrides)
{
    const auto &c = GetParam();
    QTemporaryDir dir;
    IniProfile ini(dir.filePath("varnelo.ini"));
    if (!c.settings.isNull()) {
        // The settings key is the lower-cased COM name, e.g. com2 for COM2.
        ASSERT_TRUE(ini.writeString("SerialDevices", c.comName.toLower(), c.settings));
    }
    const ScopedEnv env(qPrintable("VARNELO_" + c.comName.toUpper()), c.environment);
    EXPECT_EQ(SerialDeviceFor(c.comName, &ini), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SerialNames, SerialDeviceMapping,
    ::testing::Values(DeviceCase{"com1", "COM1", {}, {}, "/dev/ttyS0"},
                      DeviceCase{"com9", "COM9", {}, {}, "/dev/ttyS8"},
                      DeviceCase{"lowerCaseName", "com3", {}, {}, "/dev/ttyS2"},
                      DeviceCase{"settingsFile", "COM2", {}, "/dev/ttyUSB0", "/dev/ttyUSB0"},
                      DeviceCase{"environment", "COM4", "/dev/pts/7", {}, "/dev/pts/7"},
                      DeviceCase{"environmentWins", "COM5", "/dev/pts/8", "/dev/ttyUSB1",
                                 "/dev/pts/8"},
                      DeviceCase{"emptyOverridesIgnored", "COM6", "", "", "/dev/ttyS5"},
                      DeviceCase{"com0", "COM0", "/dev/pts/1", {}, ""},
                      DeviceCase{"com10", "COM10", "/dev/pts/1", "/dev/pts/2", ""},
                      DeviceCase{"noDigit", "COM", {}, {}, ""},
                      DeviceCase{"blanks", " COM1", {}, {}, ""},
                      DeviceCase{"otherPort", "LPT1", {}, {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SerialDeviceMapping, WorksWithoutASettingsFile)
{
    // A null value leaves VARNELO_COM8 unset, and the null profile pointer means no settings file
    // is consulted.
    const ScopedEnv env("VARNELO_COM8", QString());
    EXPECT_EQ(SerialDeviceFor("COM8", nullptr), "/dev/ttyS7");
}

// Two ends of a pty pair joined by socat stand in for the PC's COM port and
// the cable to a terminal; COM5 and COM6 are mapped to them.
class SerialPtyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without socat the whole fixture is skipped rather than failed.
        if (QStandardPaths::findExecutable("socat").isEmpty())
            GTEST_SKIP() << "socat is not installed; the pty pair cannot be made";
        m_a = m_dir.filePath("a");
        m_b = m_dir.filePath("b");
        m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each pty end appears as a symlink in the temporary directory. raw,echo=0 passes bytes
        // unaltered, which the all-values check depends on, and socat's diagnostics go to the
        // test's stderr.
        m_socat.start("socat",
                      {"-d", "-d", "pty,raw,echo=0,link=" + m_a, "pty,raw,echo=0,link=" + m_b});
        // socat creates the links asynchronously, so the test waits for both to exist before
        // mapping them.
        ASSERT_TRUE(
            waitUntil([&] { return QFileInfo::exists(m_a) && QFileInfo::exists(m_b); }, 10000))
            << "socat made no pty pair";
        qputenv("VARNELO_COM5", QFile::encodeName(m_a));
        qputenv("VARNELO_COM6", QFile::encodeName(m_b));
    }
    void TearDown() override
    {
        qunsetenv("VARNELO_COM5");
        qunsetenv("VARNELO_COM6");
        // The device-loss test kills socat itself, so it is only killed here if it is still
        // running.
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.kill();
            m_socat.waitForFinished(5000);
        }
    }

    // Collects what arrives at the port until it holds count bytes.
    static QByteArray receive(SerialPort &port, qsizetype count, int timeoutMs = 5000)
    {
        // readAll is polled inside waitUntil's loop. On timeout, whatever arrived so far is
        // returned, so a short result shows up in the comparison.
        QByteArray got;
        waitUntil(
            [&] {
                got += port.readAll();
                return got.size() >= count;
            },
            timeoutMs);
        return got;
    }

    QTemporaryDir m_dir;
    QString m_a;
    QString m_b;
    QProcess m_socat;
};

TEST_F(SerialPtyTest, BytesTravelBothWays)
{
    QtSerialPortDevice pc;
    QtSerialPortDevice terminal;
    ASSERT_TRUE(pc.open("COM5", {9600, true, true})) << pc.errorString().toStdString();
    ASSERT_TRUE(terminal.open("COM6", {9600, false, false}))
        << terminal.errorString().toStdString();
    EXPECT_TRUE(pc.isOpen());
    EXPECT_TRUE(pc.errorString().isEmpty());

    QSignalSpy received(&terminal, &SerialPort::received);
    ASSERT_TRUE(pc.writeByte('\x1B'));
    ASSERT_TRUE(received.wait(5000));
    // The received signal only says that data arrived; the byte itself is read through receive.
    EXPECT_EQ(receive(terminal, 1), QByteArray("\x1B"));

    // Every byte value, one at a time, as the write-back of the loop test does.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    for (char b : all)
        ASSERT_TRUE(pc.writeByte(b));
    EXPECT_EQ(receive(terminal, all.size()), all);

    ASSERT_TRUE(terminal.write("Linha:01 \xE7\xE3\r\n"));
    // 13 bytes: nine for "Linha:01 ", two non-ASCII bytes, and CR LF.
    EXPECT_EQ(receive(pc, 13), QByteArray("Linha:01 \xE7\xE3\r\n"));
}

TEST_F(SerialPtyTest, APtyHasNoModemLinesSoCtsReadsOn)
{
    QtSerialPortDevice pc;
    EXPECT_FALSE(pc.cts()) << "a closed port has no CTS";
    ASSERT_TRUE(pc.open("COM5", {115200, true, false}));
    // On a pty, which has no modem lines, cts() reads as asserted once the port is open.
    EXPECT_TRUE(pc.cts());
    // CTS flow control does not hold the line when there is no CTS to read.
    EXPECT_TRUE(pc.writeByte('x'));
}

TEST_F(SerialPtyTest, CloseReportsOnceAndStopsWrites)
{
    QtSerialPortDevice pc;
    QSignalSpy closed(&pc, &SerialPort::closed);
    ASSERT_TRUE(pc.open("COM5", {}));
    pc.close();
    EXPECT_FALSE(pc.isOpen());
    // An explicit close emits closed() exactly once.
    EXPECT_EQ(closed.count(), 1);
    pc.close();
    EXPECT_EQ(closed.count(), 1) << "closing a closed port reports nothing";
    EXPECT_FALSE(pc.writeByte('x'));
    EXPECT_FALSE(pc.write("x"));
    EXPECT_TRUE(pc.readAll().isEmpty());
}

TEST_F(SerialPtyTest, OpeningAgainReopensWithTheNewSettings)
{
    QtSerialPortDevice pc;
    QtSerialPortDevice terminal;
    QSignalSpy closed(&pc, &SerialPort::closed);
    ASSERT_TRUE(pc.open("COM5", {9600, true, true}));
    // Opening an open port closes it first, which emits closed() once, then opens it again with
    // the new speed.
    ASSERT_TRUE(pc.open("COM5", {57600, false, false}));
    EXPECT_EQ(closed.count(), 1);
    // The other end is opened at the same speed as the reopened port.
    ASSERT_TRUE(terminal.open("COM6", {57600, false, false}));
    ASSERT_TRUE(pc.write("ok"));
    EXPECT_EQ(receive(terminal, 2), QByteArray("ok"));
}

// The cable pulled or the USB adapter unplugged: the port closes by itself and
// says so.
TEST_F(SerialPtyTest, ClosesWhenTheDeviceGoesAway)
{
    QtSerialPortDevice pc;
    ASSERT_TRUE(pc.open("COM5", {}));
    QSignalSpy closed(&pc, &SerialPort::closed);
    // Killing socat removes the pty the port holds, so the port must notice on its own and close
    // with an error text.
    m_socat.kill();
    ASSERT_TRUE(m_socat.waitForFinished(5000));
    ASSERT_TRUE(waitUntil([&] { return closed.count() > 0; }, 10000))
        << "no closed() after the device vanished";
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(pc.isOpen());
    EXPECT_FALSE(pc.errorString().isEmpty());
    EXPECT_FALSE(pc.writeByte('x'));
}

TEST(SerialPortOpen, FailsWithAReasonForAMissingDeviceOrABadName)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("nao-existe");
    const ScopedEnv env("VARNELO_COM7", missing);
    QtSerialPortDevice port;
    QSignalSpy closed(&port, &SerialPort::closed);
    // COM7 points at a path that does not exist, and the error must name that path.
    EXPECT_FALSE(port.open("COM7", {}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.errorString().contains(missing)) << port.errorString().toStdString();

    // COM12 is outside the mapped range, so the error names the COM port instead. No failed open
    // emits closed().
    EXPECT_FALSE(port.open("COM12", {}));
    EXPECT_TRUE(port.errorString().contains("COM12")) << port.errorString().toStdString();
    EXPECT_EQ(closed.count(), 0);
}

TEST(SerialPortOpen, ANonSerialDeviceIsRefused)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath("arquivo");
    {
        QFile f(plain);
        // Creates an empty regular file and closes it at the end of the block, before the port
        // tries to open it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const ScopedEnv env("VARNELO_COM7", plain);
    QtSerialPortDevice port;
    EXPECT_FALSE(port.open("COM7", {}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.errorString().isEmpty());
}
