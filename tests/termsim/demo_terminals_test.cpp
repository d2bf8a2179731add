// The demonstration terminals serve records that name the MACs they are given.

#include "demo_terminals.h"
#include "setup_values.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoTerminals, RecordsNameTheGivenMacsAndTheTerminalsAddresses)
{
    DemoTerminals demo(1001, 3);
    // The second text is no MAC, and the third terminal is given none: both
    // keep the MAC made from their address.
    demo.setMacs({QStringLiteral("02-a0-c1-d2-e1-23"), QStringLiteral("02-a0-c1"), QString()});
    QStringList macs;
    for (SimTerminal *t : demo.terminals()) {
        QString error;
        ASSERT_TRUE(t->enableConfigPort(0, &error)) << error.toStdString();
        const SetupValues values = SetupValues::fromRecord(t->recordStore()->record());
        EXPECT_EQ(values.localIp, t->settings().source.toString().toLatin1());
        EXPECT_EQ(values.serverPort, "1001");
        macs << QString::fromLatin1(values.mac);
    }
    EXPECT_EQ(macs, (QStringList{"02A0C1D2E123", "02507F00000C", "02507F00000D"}));
}

} // namespace
