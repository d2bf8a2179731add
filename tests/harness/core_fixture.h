#pragma once
// The program's core with no window: a VarneloCore over test facilities (its
// own program and temporary folders, scripted dialogs, a desktop that records
// what it is asked to open, a host with chosen addresses and ARP table, a clock
// the test moves) with plain views attached, made of members the test sets and reads.
// Terminals are LoopbackClients from 127.0.0.X addresses. Header only and free
// of widgets: only tests that link the core use it.

#include "core/varnelo_core.h"
#include "harness/fake_desktop.h"
#include "harness/fake_host_info.h"
#include "harness/fake_prompts.h"
#include "harness/free_port.h"
#include "harness/loopback_client.h"
#include "harness/server_grid.h"
#include "harness/test_folders.h"
#include "platform/clock.h"
#include "server/fake_window_view.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dirs.valid());
        folders = dirs.folders();
    }

    // The core goes before the views it shows on.
    void TearDown() override { core.reset(); }

    // Settings written before the core starts, as "key=value" lines of [Config].
    void writeSettings(const QByteArray &configLines)
    {
        ASSERT_TRUE(dirs.writeConfig(configLines));
    }

    // The core built and attached to the views, not started yet.
    VarneloCore &build()
    {
        platform = Platform{&prompts, echoService, &desktop, &host, &clock, folders};
        core = std::make_unique<VarneloCore>(platform);
        core->attach({view, view, view});
        return *core;
    }

    // The core built, attached to the views and started, as the program does
    // before it shows its face; the server is not listening yet.
    VarneloCore &open()
    {
        build();
        EXPECT_TRUE(core->start()) << "the settings file could not be written";
        return *core;
    }

    TerminalServer &server() { return core->server(); }

    // The server started on port as "Iniciar" does, with the port in its box.
    bool startOn(quint16 listenPort)
    {
        view.port = QString::number(listenPort);
        server().BtIniciarClick();
        return server().isListening();
    }

    std::unique_ptr<LoopbackClient> connectFrom(const char *source, quint16 toPort)
    {
        auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
        EXPECT_TRUE(client->connectTo(toPort));
        return client;
    }

    bool waitForRows(int rows) { return waitForGridRows(server(), rows); }
    QStringList row(int r) { return gridRow(server(), r); }

    QByteArray programFile(const QString &name) const
    {
        QFile file(folders.program + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestFolders dirs;
    Folders folders;
    FakeWindowView view;
    FakePrompts prompts;
    FakeDesktop desktop;
    FakeHostInfo host;
    FakeClock clock;
    IcmpEcho *echoService = nullptr; // set before open() for a core that polls
    Platform platform;
    std::unique_ptr<VarneloCore> core;
};
