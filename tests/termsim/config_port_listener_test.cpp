#include "config_port_listener.h"
#include "framed_config_handler.h"
#include "harness/loopback_client.h"
#include "setup_menu_handler.h"

#include <gtest/gtest.h>

namespace {

constexpr int kTimeoutMs = 5000;

class ConfigPortListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // Port 23 needs root; the choice of handler does not depend on the port.
        ASSERT_TRUE(listener.listen(QHostAddress(QStringLiteral("127.0.0.5")), 0, &error))
            << error.toStdString();
    }

    bool connectClient(QTcpSocket &socket)
    {
        socket.connectToHost(QHostAddress(QStringLiteral("127.0.0.5")), listener.port());
        return waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; },
                         kTimeoutMs);
    }

    ConfigPortListener listener;
};

TEST_F(ConfigPortListenerTest, FrameStartByteChoosesTheFramedProtocol)
{
    QTcpSocket client;
    ASSERT_TRUE(connectClient(client));
    client.write("\x82S\x83");
    ASSERT_TRUE(waitUntil([&] { return listener.handler() != nullptr; }, kTimeoutMs));
    EXPECT_NE(dynamic_cast<FramedConfigHandler *>(listener.handler()), nullptr);
}

TEST_F(ConfigPortListenerTest, AnyOtherFirstByteChoosesTheSetupMenu)
{
    QTcpSocket client;
    ASSERT_TRUE(connectClient(client));
    client.write("\r");
    ASSERT_TRUE(waitUntil([&] { return listener.handler() != nullptr; }, kTimeoutMs));
    EXPECT_NE(dynamic_cast<SetupMenuHandler *>(listener.handler()), nullptr);

    // The choice is made per connection.
    client.disconnectFromHost();
    ASSERT_TRUE(waitUntil([&] { return !listener.hasConnection(); }, kTimeoutMs));
    QTcpSocket next;
    ASSERT_TRUE(connectClient(next));
    next.write("\x82");
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<FramedConfigHandler *>(listener.handler()); },
                          kTimeoutMs));
}

TEST_F(ConfigPortListenerTest, SecondConnectionIsClosedWhileOneIsServed)
{
    QTcpSocket first;
    ASSERT_TRUE(connectClient(first));
    ASSERT_TRUE(waitUntil([&] { return listener.hasConnection(); }, kTimeoutMs));
    QTcpSocket second;
    second.connectToHost(QHostAddress(QStringLiteral("127.0.0.5")), listener.port());
    ASSERT_TRUE(
        waitUntil([&] { return second.state() == QAbstractSocket::UnconnectedState; }, kTimeoutMs));
    EXPECT_EQ(first.state(), QAbstractSocket::ConnectedState);
}

TEST(ConfigPortListenerErrorTest, ReportsAPortThatCannotBeOpened)
{
    ConfigPortListener first;
    QString error;
    ASSERT_TRUE(first.listen(QHostAddress(QStringLiteral("127.0.0.5")), 0, &error));
    ConfigPortListener second;
    EXPECT_FALSE(second.listen(QHostAddress(QStringLiteral("127.0.0.5")), first.port(), &error));
    EXPECT_TRUE(error.contains(QString::number(first.port()))) << error.toStdString();
}

} // namespace
