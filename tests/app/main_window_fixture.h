#pragma once
// A main window over test facilities: its own program and temporary folders,
// scripted dialogs, a command runner that lists a given ARP table, a host with
// chosen addresses and a clock the test moves.

#include "app/tfm_varnelo.h"
#include "harness/fake_command_runner.h"
#include "harness/fake_host_info.h"
#include "harness/fake_prompts.h"
#include "harness/loopback_client.h"
#include "harness/test_folders.h"
#include "harness/widget_lookup.h"
#include "platform/clock.h"

#include <QFile>
#include <QTemporaryDir>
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
        platform = Platform{&prompts, nullptr, &runner, &host, &clock, folders};
        window = std::make_unique<TfmVarnelo>(platform);
        return *window;
    }

    template <typename T> T *named(const char *name)
    {
        return findNamed<T>(window.get(), QString::fromLatin1(name));
    }

    TestFolders dirs;
    Folders folders;
    FakePrompts prompts;
    FakeCommandRunner runner;
    FakeHostInfo host;
    FakeClock clock;
    Platform platform;
    std::unique_ptr<TfmVarnelo> window;
};
