#pragma once
// The main window over test facilities, listening on a free loopback port,
// with simulated terminals that connect from their own 127.0.0.X addresses
// and record what they receive on their display and ports.

#include "app/peripheral_components.h"
#include "app/tfm_varnelo.h"
#include "harness/fake_command_runner.h"
#include "harness/fake_host_info.h"
#include "harness/fake_prompts.h"
#include "harness/free_port.h"
#include "harness/loopback_client.h"
#include "harness/test_folders.h"
#include "harness/widget_lookup.h"
#include "peripherals/command_console.h"
#include "peripherals/display_tests.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class PeripheralWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dirs.valid());
        folders = dirs.folders();
    }

    void TearDown() override
    {
        terminals.clear();
        window.reset();
    }

    // Settings written before the window starts, as "key=value" lines of [Config].
    void writeSettings(const QByteArray &configLines)
    {
        QFile file(folders.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Config]\r\n" + configLines);
    }

    // The window, listening; the peripheral timer is left to the test to tick.
    TfmVarnelo &open(const QByteArray &extraSettings = {})
    {
        port = FreeTcpPort();
        EXPECT_NE(port, 0);
        writeSettings("PortaTCP=" + QByteArray::number(port) + "\r\nPeriferico=3600000\r\n" +
                      extraSettings);
        platform = Platform{&prompts, nullptr, &runner, &host, &clock, folders};
        window = std::make_unique<TfmVarnelo>(platform);
        window->server().BtIniciarClick();
        EXPECT_TRUE(window->server().isListening());
        return *window;
    }

    // A simulated terminal, connected and greeted, with what it received so far forgotten.
    SimTerminal &terminal(const char *source, bool protocol = false)
    {
        SimTerminalSettings settings;
        settings.source = QHostAddress(QString::fromLatin1(source));
        settings.port = port;
        settings.protocol = protocol;
        settings.reconnectDelayMs = 60 * 1000;
        terminals.push_back(std::make_unique<SimTerminal>(settings));
        SimTerminal &sim = *terminals.back();
        QString error;
        EXPECT_TRUE(sim.start(&error)) << error.toStdString();
        EXPECT_TRUE(waitUntil([&] {
            return window->server().FindConnection(QString::fromLatin1(source)) >= 0 &&
                   sim.received().contains(QByteArray(source));
        }));
        sim.clearReceived();
        return sim;
    }

    template <typename T> T *named(const char *name)
    {
        return findNamed<T>(window.get(), QString::fromLatin1(name));
    }

    DisplayTests &displayTests() { return window->peripherals().display(); }
    CommandConsole &console() { return window->peripherals().console(); }


    TestFolders dirs;
    Folders folders;
    FakePrompts prompts;
    FakeCommandRunner runner;
    FakeHostInfo host;
    FakeClock clock;
    Platform platform;
    quint16 port = 0;
    std::unique_ptr<TfmVarnelo> window;
    std::vector<std::unique_ptr<SimTerminal>> terminals;
};
