#pragma once
// A main window with its server listening on a free loopback port, the
// fingerprint and monitoring windows joined to it, and terminals that connect
// from their own loopback addresses.

#include "harness/main_window_fixture.h"
#include "peripherals/tfm_biometrico.h"
#include "peripherals/tfm_finger.h"
#include "server/terminal_server.h"

#include <QLineEdit>
#include <QPushButton>

class BiometricGraphicWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        port = FreeTcpPort();
        ASSERT_NE(port, 0);
        open();
        window->attachBiometricWindows(finger, biometrico);
        named<QLineEdit>("VPorta")->setText(QString::number(port));
        named<QPushButton>("BtIniciar")->click();
        ASSERT_TRUE(core->server().isListening());
    }

    // A terminal connected and greeted, with what it received so far forgotten.
    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
        EXPECT_TRUE(client->connectTo(port));
        EXPECT_TRUE(client->waitForData(QByteArray(source)));
        EXPECT_TRUE(waitUntil(
            [&] { return core->server().FindConnection(QString::fromLatin1(source)) >= 0; }));
        client->clearReceived();
        return client;
    }

    // Everything the terminal receives up to a marker command sent after the
    // action: what the action sent, or nothing.
    QByteArray sentBefore(LoopbackClient &client, const std::function<void()> &marker,
                          const QByteArray &markerBytes)
    {
        marker();
        EXPECT_TRUE(client.waitForData(markerBytes));
        const QByteArray all = client.received();
        client.clearReceived();
        return all.left(all.lastIndexOf(markerBytes));
    }

    TfmFinger finger;
    TfmBiometrico biometrico;
};
