#pragma once
// The main window over test facilities, listening on a free loopback port,
// with simulated terminals that connect from their own 127.0.0.X addresses
// and record what they receive on their display and ports.

#include "app/peripheral_components.h"
#include "harness/main_window_fixture.h"
#include "peripherals/command_console.h"
#include "peripherals/display_tests.h"
#include "platform/cp1252.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class PeripheralWindowTest : public MainWindowTest
{
protected:
    void TearDown() override
    {
        terminals.clear();
        window.reset();
    }

    // The window, listening; the peripheral timer is left to the test to tick.
    TfmVarnelo &open(const QByteArray &extraSettings = {})
    {
        return openListening("Periferico=3600000\r\n" + extraSettings);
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
            return core->server().FindConnection(QString::fromLatin1(source)) >= 0 &&
                   sim.received().contains(QByteArray(source));
        }));
        sim.clearReceived();
        return sim;
    }

    DisplayTests &displayTests() { return window->peripherals().display(); }
    CommandConsole &console() { return window->peripherals().console(); }

    std::vector<std::unique_ptr<SimTerminal>> terminals;
};
