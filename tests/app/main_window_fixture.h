#pragma once
// A main window over test facilities: its own program and temporary folders,
// scripted dialogs, a command runner that lists a given ARP table, a host with
// chosen addresses and a clock the test moves.

#include "app/tfm_varnelo.h"
#include "harness/fake_command_runner.h"
#include "harness/fake_host_info.h"
#include "harness/fake_prompts.h"
#include "harness/loopback_client.h"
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
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(tempDir.isValid());
        folders.program = programDir.path() + QLatin1Char('/');
        folders.temp = tempDir.path() + QLatin1Char('/');
    }

    // Settings written before the window starts, as "key=value" lines of [Config].
    void writeSettings(const QByteArray &configLines)
    {
        QFile file(folders.settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Config]\r\n" + configLines);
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

    QTemporaryDir programDir;
    QTemporaryDir tempDir;
    Folders folders;
    FakePrompts prompts;
    FakeCommandRunner runner;
    FakeHostInfo host;
    FakeClock clock;
    Platform platform;
    std::unique_ptr<TfmVarnelo> window;
};
