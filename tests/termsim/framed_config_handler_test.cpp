/*
 * Checks a terminal's 260-byte configuration record and the framed request handler that serves it.
 * ConfigRecordStore builds a record from the default one plus the terminal's address, password and
 * server, keeps it in a file under its folder, and takes written records back. FramedConfigHandler
 * reads requests framed by 0x82 and 0x83 from raw chunks and answers status, read, unlock, write,
 * logo and reboot requests against that same store. Each store is load()ed before its record is
 * read or a handler uses it; the fixture does this in its constructor.
 */
#include "config_record_store.h"
#include "framed_config_handler.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/default_config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every store here is built for this address, and the record's text at bytes 20..35 holds it.
const QHostAddress kTerminal(QStringLiteral("127.0.0.5"));

QByteArray frame(const QByteArray &content)
{
    // Wraps content in the opening 0x82 and closing 0x83 bytes, so frame("S") gives the three
    // bytes 0x82, 'S', 0x83.
    return '\x82' + content + '\x83';
}

} // namespace

TEST(ConfigRecordStore, NewRecordIsTheDefaultFramedWithTheTerminalsOwnSettings)
{
    QTemporaryDir dir;
    ConfigRecordStore store(dir.path(), kTerminal, "abcdef");
    // The server is set before load, which builds the record, so the new record carries it instead
    // of the default one.
    store.setServer(QHostAddress(QStringLiteral("127.0.0.1")), 4321);
    QString error;
    ASSERT_TRUE(store.load(&error)) << error.toStdString();
    const ConfigRecord &record = store.record();
    // Byte 0 opens, byte 1 is the letter 'F' and byte 259 closes, so the record is 260 bytes from
    // end to end.
    EXPECT_EQ(record.at(0), 0x82);
    EXPECT_EQ(record.at(1), 'F');
    EXPECT_EQ(record.at(259), 0x83);
    EXPECT_EQ(store.password(), QByteArray("abcdef"));
    EXPECT_EQ(record.slice(114, 12), QByteArray("02507F000005"));
    // Fields are zero-filled after the text.
    EXPECT_EQ(record.slice(20, 16), QByteArray("127.0.0.5").leftJustified(16, '\0'));
    // The server's address and port read back from the record as text, while fields the store does
    // not set stay as DefaultRecord() has them.
    const SetupValues network = SetupValues::fromRecord(record);
    EXPECT_EQ(network.serverIp, "127.0.0.1");
    EXPECT_EQ(network.serverPort, "4321");
    const SetupValues defaults = SetupValues::fromRecord(DefaultRecord());
    EXPECT_EQ(network.subnet, defaults.subnet);
    EXPECT_EQ(network.gateway, defaults.gateway);
    EXPECT_EQ(network.localPort, defaults.localPort);

    // load() also writes the record out, byte for byte as it is held in memory.
    QFile file(store.recordPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), record.toBytes());

    // This store is built with an empty folder path and no password, and it still loads.
    ConfigRecordStore noServer(QString(), kTerminal);
    ASSERT_TRUE(noServer.load());
    EXPECT_EQ(SetupValues::fromRecord(noServer.record()).serverIp, defaults.serverIp)
        << "a terminal that names no server keeps the default one";
}

TEST(ConfigRecordStore, RecordFileOutlivesTheStore)
{
    QTemporaryDir dir;
    QByteArray written;
    {
        ConfigRecordStore store(dir.path(), kTerminal);
        ASSERT_TRUE(store.load());
        written = store.record().toBytes();
        // Byte 1 set to 'G' marks the bytes as a write.
        written[1] = 'G';
        // Bytes 170..176 hold the password, ended by a zero byte, as password() reads it back
        // below.
        written.replace(170, 7, QByteArray("zzzzzz") + '\0');
        written.replace(20, 16, QByteArray("10.9.8.7").leftJustified(16, '\0'));
        ASSERT_TRUE(store.storeWritten(written));
    }
    // A new store over the same folder is given another password and a server, yet takes both from
    // the file.
    ConfigRecordStore again(dir.path(), kTerminal, "other1");
    again.setServer(QHostAddress(QStringLiteral("127.0.0.1")), 4321);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.password(), QByteArray("zzzzzz")) << "a record file keeps its own password";
    EXPECT_EQ(again.record().at(1), 'F') << "bytes 0, 1 and 259 of a write are not kept";
    EXPECT_EQ(again.record().slice(2, 257), written.mid(2, 257))
        << "nor are its address and server made anew";
}

// A faulty terminal keeps one byte of every write inverted, in memory and in its file.
TEST(ConfigRecordStore, FaultyTerminalKeepsOneByteInverted)
{
    QTemporaryDir dir;
    ConfigRecordStore store(dir.path(), kTerminal);
    // Byte 7 of the record is the one kept inverted.
    store.setAlteredByte(7);
    ASSERT_TRUE(store.load());
    QByteArray written = store.record().toBytes();
    written[1] = 'G';
    written[7] = 4;
    // Byte 8 is set too, to show that only the chosen byte is altered.
    written[8] = 2;
    ASSERT_TRUE(store.storeWritten(written));
    QByteArray expected = written.mid(2, 257);
    // Byte 7 sits at index 5 of a slice starting at 2, and 4 XOR 0xFF gives 0xFB.
    expected[5] = char(4 ^ 0xFF);
    EXPECT_EQ(store.record().slice(2, 257), expected);
    QFile file(store.recordPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().mid(2, 257), expected);
}

TEST(ConfigRecordStore, StoredNetworkSettingsReachTheFile)
{
    QTemporaryDir dir;
    ConfigRecordStore store(dir.path(), kTerminal);
    ASSERT_TRUE(store.load());
    SetupValues values = SetupValues::fromRecord(store.record());
    // The MAC the record had is kept so that it can be put back into the expected values after the
    // attempt to change it.
    const QByteArray mac = values.mac;
    values.localIp = "127.0.3.5";
    values.subnet = "255.255.0.0";
    values.localPort = "2002";
    values.mac = "FFFFFFFFFFFF";
    QString error;
    ASSERT_TRUE(store.storeNetwork(values, &error)) << error.toStdString();

    QFile file(store.recordPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, store.record().toBytes());
    ConfigRecord stored;
    // The file's bytes are read into a fresh record from offset 0 so that their fields can be
    // compared as SetupValues.
    stored.write(0, bytes);
    values.mac = mac;
    EXPECT_EQ(SetupValues::fromRecord(stored), values) << "the MAC is never rewritten";

    ASSERT_TRUE(QFile::remove(store.recordPath()));
    // With a directory in the record's place, the write fails and the error says so.
    ASSERT_TRUE(QDir().mkdir(store.recordPath())) << "a folder in the file's place";
    EXPECT_FALSE(store.storeNetwork(values, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot write"))) << error.toStdString();
}

TEST(ConfigRecordStore, UnusableFilesAreReported)
{
    QTemporaryDir dir;
    ConfigRecordStore store(dir.path(), kTerminal);
    QFile file(store.recordPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five bytes instead of 260: load refuses, and its message names the expected size.
    file.write("short");
    file.close();
    QString error;
    EXPECT_FALSE(store.load(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("260"))) << error.toStdString();

    // A folder that does not exist cannot take the record file, so load fails.
    ConfigRecordStore nowhere(dir.filePath(QStringLiteral("missing/folder")), kTerminal);
    EXPECT_FALSE(nowhere.load(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot write"))) << error.toStdString();
}

class FramedConfigHandlerTest : public ::testing::Test
{
protected:
    FramedConfigHandlerTest() { EXPECT_TRUE(store.load()); }

    // The empty folder path and the password "123456" are what the L and UW requests below must
    // match.
    ConfigRecordStore store{QString(), kTerminal, "123456"};
    // Declared after store, so store is built first and the handler can hold it for its whole
    // life.
    FramedConfigHandler handler{store};
};

TEST_F(FramedConfigHandlerTest, AnswersStatusReadAndUnlock)
{
    // A status request is answered "SO". A wrong password in L gets "LN", and the right one gets
    // the whole framed record.
    EXPECT_EQ(handler.receive(frame("S")).bytes, frame("SO"));
    EXPECT_EQ(handler.receive(frame("L999999")).bytes, frame("LN"));
    const QByteArray reply = handler.receive(frame("L123456")).bytes;
    ASSERT_EQ(reply.size(), 260);
    EXPECT_EQ(reply, store.record().toBytes());
    // UW with the password unlocks writes. A wrong one is answered "UN" and leaves writes locked.
    EXPECT_EQ(handler.receive(frame("UW000000")).bytes, frame("UN"));
    EXPECT_FALSE(handler.unlocked());
    EXPECT_EQ(handler.receive(frame("UW123456")).bytes, frame("UO"));
    EXPECT_TRUE(handler.unlocked());
}

TEST_F(FramedConfigHandlerTest, WriteNeedsTheUnlockAndStoresTheRecord)
{
    QByteArray write = store.record().toBytes();
    write[1] = 'G';
    write[40] = 'X';
    // A write sent before the unlock is refused with "GN", and the record keeps its old byte 40.
    EXPECT_EQ(handler.receive(write).bytes, frame("GN"));
    EXPECT_NE(store.record().at(40), 'X');

    ASSERT_EQ(handler.receive(frame("UW123456")).bytes, frame("UO"));
    // A record may hold 0x83 anywhere; it is counted, not scanned for an end.
    write[100] = char(0x83);
    // Once writes are unlocked, the same 260 bytes are stored and answered "GO".
    EXPECT_EQ(handler.receive(write).bytes, frame("GO"));
    EXPECT_EQ(store.record().at(40), 'X');
    EXPECT_EQ(store.record().at(100), 0x83);
}

TEST_F(FramedConfigHandlerTest, RequestsInPiecesAndTogether)
{
    // Partial frames are buffered and give no reply until the closing byte arrives.
    EXPECT_TRUE(handler.receive("\x82U").bytes.isEmpty());
    EXPECT_TRUE(handler.receive("W1234").bytes.isEmpty());
    EXPECT_EQ(handler.receive("56\x83").bytes, frame("UO"));
    // Noise before a frame is skipped; two requests in one chunk get two replies.
    EXPECT_EQ(handler.receive("zz" + frame("S") + frame("S")).bytes, frame("SO") + frame("SO"));
}

TEST_F(FramedConfigHandlerTest, RebootEndsTheConnectionAndLogoIsKept)
{
    QByteArray logo = store.record().toBytes();
    logo[1] = 'V';
    logo.replace(2, 240, QByteArray(240, 'L'));
    // A 'V' frame carries a logo in bytes 2..241. It gets no reply and is kept apart from the
    // record.
    EXPECT_TRUE(handler.receive(logo).bytes.isEmpty());
    EXPECT_EQ(store.logo(), QByteArray(240, 'L'));
    EXPECT_NE(store.record().at(2), 'L') << "a logo does not change the configuration";

    // BZ asks for a reboot: there are no reply bytes, and After::Reboot tells the caller to act.
    const ConfigPortHandler::Reply reply = handler.receive(frame("BZ"));
    EXPECT_TRUE(reply.bytes.isEmpty());
    EXPECT_EQ(reply.after, ConfigPortHandler::After::Reboot);
}
