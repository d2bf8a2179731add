// The network configuration frame: its bytes and a terminal's reading of them.

#include "network/net_config_frame.h"

#include <gtest/gtest.h>

namespace {

NetConfigFields example()
{
    // Nine fields; the last two, "Oficina" and "s3nh@", are the ssid and password that only the
    // broadcast form carries.
    return {"A1B2C3000001",  "192.168.0.50", "1001",    "192.168.0.10", "1001",
            "255.255.255.0", "0.0.0.0",      "Oficina", "s3nh@"};
}

TEST(NetConfigFrame, UnicastFormCarriesSevenFields)
{
    // The fields are joined by ';' between the byte 0x82 and the byte 0x83, and ssid and password
    // are left out.
    EXPECT_EQ(NetConfigFrame(example(), NetConfigForm::Unicast),
              QByteArray("\x82"
                         "A1B2C3000001;192.168.0.50;1001;192.168.0.10;1001;255.255.255.0;0.0.0.0"
                         "\x83"));
}

TEST(NetConfigFrame, BroadcastFormAddsTheWifiFieldsEvenWhenEmpty)
{
    NetConfigFields f = example();
    EXPECT_EQ(NetConfigFrame(f, NetConfigForm::Broadcast),
              QByteArray("\x82"
                         "A1B2C3000001;192.168.0.50;1001;192.168.0.10;1001;255.255.255.0;0.0.0.0;"
                         "Oficina;s3nh@\x83"));
    f.ssid.clear();
    f.password.clear();
    // Empty Wi-Fi fields still keep their separators, so the frame ends in ";;" before 0x83.
    EXPECT_TRUE(NetConfigFrame(f, NetConfigForm::Broadcast).endsWith("0.0.0.0;;\x83"));
}

TEST(NetConfigFrame, TextIsCodePage1252)
{
    NetConfigFields f = example();
    // In code page 1252, ó is the single byte 0xF3 and € is 0x80.
    f.ssid = QStringLiteral("Escritório€");
    EXPECT_TRUE(NetConfigFrame(f, NetConfigForm::Broadcast).contains("Escrit\xF3rio\x80;"));
}

TEST(ParseNetConfigFrame, ReadsBothFormsBack)
{
    NetConfigFields unicast = example();
    unicast.ssid.clear();
    unicast.password.clear();
    // A unicast frame reads back with an empty ssid and password. The "a;b" round trip holds only
    // if the text after the eighth separator stays whole as the password.
    EXPECT_EQ(ParseNetConfigFrame(NetConfigFrame(example(), NetConfigForm::Unicast)), unicast);
    EXPECT_EQ(ParseNetConfigFrame(NetConfigFrame(example(), NetConfigForm::Broadcast)), example());

    NetConfigFields semicolon = example();
    semicolon.password = QStringLiteral("a;b");
    EXPECT_EQ(ParseNetConfigFrame(NetConfigFrame(semicolon, NetConfigForm::Broadcast)), semicolon);
}

TEST(ParseNetConfigFrame, RefusesWhatIsNotAFrame)
{
    const QByteArray good = NetConfigFrame(example(), NetConfigForm::Unicast);
    // A frame without its start byte or its end byte, one with six fields, an empty input or a
    // lone start byte all give no value.
    EXPECT_FALSE(ParseNetConfigFrame(good.mid(1)));
    EXPECT_FALSE(ParseNetConfigFrame(good.chopped(1)));
    EXPECT_FALSE(ParseNetConfigFrame("\x82"
                                     "A;B;C;D;E;F\x83"));
    EXPECT_FALSE(ParseNetConfigFrame(""));
    EXPECT_FALSE(ParseNetConfigFrame("\x82"));
}

} // namespace
