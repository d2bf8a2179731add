#pragma once
// A main window with its server listening on a free loopback port, the
// fingerprint and monitoring windows joined to it, and terminals that connect
// from their own loopback addresses.

#include "main_window_fixture.h"
#include "peripherals/tfm_biometrico.h"
#include "peripherals/tfm_finger.h"
#include "server/terminal_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>

class PeripheralWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        port = freePort();
        ASSERT_NE(port, 0);
        open();
        window->attachBiometricWindows(finger, biometrico);
        named<QLineEdit>("VPorta")->setText(QString::number(port));
        named<QPushButton>("BtIniciar")->click();
        ASSERT_TRUE(window->server().isListening());
    }

    // A port nobody listens on, tried from a random start so that tests
    // running side by side do not pick the same one.
    static quint16 freePort()
    {
        const int start = QRandomGenerator::global()->bounded(30000);
        for (int i = 0; i < 30000; i += 7) {
            const auto candidate = static_cast<quint16>(20000 + (start + i) % 30000);
            QTcpServer probe;
            if (probe.listen(QHostAddress::AnyIPv4, candidate))
                return candidate;
        }
        return 0;
    }

    // A terminal connected and greeted, with what it received so far forgotten.
    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
        EXPECT_TRUE(client->connectTo(port));
        EXPECT_TRUE(client->waitForData(QByteArray(source)));
        EXPECT_TRUE(waitUntil(
            [&] { return window->server().FindConnection(QString::fromLatin1(source)) >= 0; }));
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

    quint16 port = 0;
    TfmFinger finger;
    TfmBiometrico biometrico;
};
