#pragma once
// A main window over test facilities: its own program and temporary folders,
// scripted dialogs, a desktop that records what it is asked to open, a host
// with chosen addresses and ARP table, a clock the test moves and, when a test gives one, an echo
// service for the status poll. Header only: only tests that link the program
// use it.

#include "app/peripheral_test_components.h"
#include "app/tfm_varnelo.h"
#include "core/varnelo_core.h"
#include "harness/fake_desktop.h"
#include "harness/fake_host_info.h"
#include "harness/fake_prompts.h"
#include "harness/free_port.h"
#include "harness/loopback_client.h"
#include "harness/test_folders.h"
#include "harness/widget_lookup.h"
#include "peripherals/serial_loopback.h"
#include "platform/clock.h"
#include "server/terminal_server.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dirs.valid());
        folders = dirs.folders();
    }

    // The window goes first, then its core: they hold the echo service and
    // the windows a test joined to them, which may be the test's own members.
    void TearDown() override
    {
        window.reset();
        core.reset();
    }

    // Settings written before the window starts, as "key=value" lines of [Config].
    void writeSettings(const QByteArray &configLines)
    {
        ASSERT_TRUE(dirs.writeConfig(configLines));
    }

    QByteArray settingsText() const
    {
        QFile file(folders.settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TfmVarnelo &open()
    {
        platform = Platform{&prompts, echoService, &desktop, &host, &clock, folders};
        window.reset();
        core = std::make_unique<VarneloCore>(platform);
        window = std::make_unique<TfmVarnelo>(*core);
        return *window;
    }

    // As a technician sets it up: the server starts by itself, on a free port,
    // when the window is first shown. extraSettings are more [Config] lines;
    // beforeShow joins what the program joins at start-up (its other windows).
    TfmVarnelo &openListening(const QByteArray &extraSettings = {},
                              const std::function<void(TfmVarnelo &)> &beforeShow = {})
    {
        port = FreeTcpPort();
        EXPECT_NE(port, 0);
        writeSettings("ConectaAuto=1\r\nPortaTCP=" + QByteArray::number(port) + "\r\n" +
                      extraSettings);
        TfmVarnelo &w = open();
        if (beforeShow)
            beforeShow(w);
        w.show();
        EXPECT_TRUE(waitUntil([&] { return core->server().isListening(); }))
            << "the server did not start on port " << port;
        return w;
    }

    // The memo mmDados, and its lines as the user reads them.
    QPlainTextEdit *memo() { return named<QPlainTextEdit>("mmDados"); }
    QStringList memoLines() { return memo()->toPlainText().split(QLatin1Char('\n')); }
    bool memoHas(const QString &line) { return memoLines().contains(line); }

    // Waits for the condition and for any write-back of the serial loop-back
    // test to end (its bytes keep the test busy on the real clock), then lets
    // the test's quiet half second pass on the window's clock, so its next
    // tick moves it on.
    bool quietAfter(const std::function<bool()> &cond, int timeoutMs)
    {
        if (!waitUntil(
                [&] { return cond() && !window->peripheralTests().loopback().writingBack(); },
                timeoutMs))
            return false;
        clock.advance(600);
        return true;
    }

    template <typename T> T *named(const char *name)
    {
        return findNamed<T>(window.get(), QString::fromLatin1(name));
    }

    TestFolders dirs;
    Folders folders;
    FakePrompts prompts;
    FakeDesktop desktop;
    FakeHostInfo host;
    FakeClock clock;
    IcmpEcho *echoService = nullptr; // set before open() for a window that polls
    Platform platform;
    quint16 port = 0; // openListening()'s
    std::unique_ptr<VarneloCore> core;
    std::unique_ptr<TfmVarnelo> window;
};
