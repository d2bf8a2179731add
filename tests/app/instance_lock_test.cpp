/*
 * Tests InstanceLock, which guards a program folder's settings with a varnelo.ini.lock file.
 * acquire returns Owner without asking when the folder is free or when the recorded process is
 * gone. Otherwise it asks a yes/no question: no gives Quit, and yes gives ReadOnly with the
 * settings file pointed at a copy in the temporary folder. acquire may change the Folders passed
 * to it, so each test hands it its own copy from dirs.
 */
#include "app/instance_lock.h"
#include "harness/fake_prompts.h"
#include "harness/test_folders.h"
#include "platform/ini_profile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

class InstanceLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dirs.valid());
        // A known PortaTCP lets the read-only test show that the copy starts with the owner's
        // values.
        ASSERT_TRUE(dirs.writeConfig("PortaTCP=4001\r\n"));
    }

    TestFolders dirs;
    FakePrompts prompts;
};

TEST_F(InstanceLockTest, FirstProgramOnAFolderOwnsItWithoutAsking)
{
    Folders folders = dirs.folders();
    InstanceLock lock(folders);
    EXPECT_EQ(lock.acquire(prompts, folders), InstanceLock::Outcome::Owner);
    EXPECT_TRUE(prompts.shown.isEmpty());
    // An owner works on the real file, so no settings copy is set.
    EXPECT_TRUE(folders.settingsCopy.isEmpty());
    EXPECT_EQ(folders.settingsFile(), dirs.folders().settingsFile());
}

TEST_F(InstanceLockTest, SecondIsToldWhoHoldsTheFolderAndMayQuit)
{
    Folders first = dirs.folders();
    InstanceLock held(first);
    ASSERT_EQ(held.acquire(prompts, first), InstanceLock::Outcome::Owner);

    Folders second = dirs.folders();
    InstanceLock other(second);
    // Answering no to the question gives Quit.
    prompts.yesNoAnswers.enqueue(false);
    EXPECT_EQ(other.acquire(prompts, second), InstanceLock::Outcome::Quit);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.at(0).kind, ShownPrompt::Kind::YesNo);
    EXPECT_EQ(prompts.shown.at(0).caption, QStringLiteral("Aviso"));
    // Both locks belong to this one process here, so the expected text uses this process's id and
    // this host.
    EXPECT_EQ(prompts.shown.at(0).text,
              InstanceLock::heldText(second.program, QCoreApplication::applicationPid(),
                                     QSysInfo::machineHostName()));
    EXPECT_TRUE(prompts.shown.at(0).text.contains(
        QStringLiteral("processo %1").arg(QCoreApplication::applicationPid())));
}

// Read-only: the second works on a private copy, and whatever it writes
// leaves the first one's settings as they were.
TEST_F(InstanceLockTest, SecondOpenedReadOnlyWritesOnlyItsOwnCopy)
{
    Folders first = dirs.folders();
    InstanceLock held(first);
    ASSERT_EQ(held.acquire(prompts, first), InstanceLock::Outcome::Owner);

    QString copy;
    {
        Folders second = dirs.folders();
        InstanceLock other(second);
        prompts.yesNoAnswers.enqueue(true);
        ASSERT_EQ(other.acquire(prompts, second), InstanceLock::Outcome::ReadOnly);
        // The copy's path is kept so that, after the scope, the test can check the copy is gone.
        copy = second.settingsFile();
        EXPECT_NE(copy, first.settingsFile());
        EXPECT_TRUE(copy.startsWith(second.temp));
        IniProfile mine(copy);
        EXPECT_EQ(mine.readString(QStringLiteral("Config"), QStringLiteral("PortaTCP")), "4001");
        ASSERT_TRUE(mine.writeString(QStringLiteral("Config"), QStringLiteral("PortaTCP"),
                                     QStringLiteral("5001")));
    }
    IniProfile theirs(first.settingsFile());
    EXPECT_EQ(theirs.readString(QStringLiteral("Config"), QStringLiteral("PortaTCP")), "4001");
    EXPECT_FALSE(QFile::exists(copy)) << "the copy goes with the program";
}

// A crash leaves the lock file behind; its process is gone, so the next
// program takes the folder without asking.
TEST_F(InstanceLockTest, LockLeftByAProgramThatDiedIsTakenOver)
{
    QFile left(dirs.folders().program + QStringLiteral("varnelo.ini.lock"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    // The lock file's lines hold a process number, a program name and a host name. The host is
    // this machine, so it is the dead process alone that lets the lock be taken over.
    left.write("2147480000\nvarnelo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    left.close();

    Folders folders = dirs.folders();
    InstanceLock lock(folders);
    EXPECT_EQ(lock.acquire(prompts, folders), InstanceLock::Outcome::Owner);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

} // namespace
