#pragma once
// A CommandRunner for tests: records every command line with how it was
// started, and for an "arp -a" or "ipconfig /all" line redirected to a file
// writes the listing text it was given there (">" replaces, ">>" appends).
// Starting can be made to fail.

#include "platform/command_runner.h"

#include <QByteArray>
#include <QList>
#include <optional>

struct RanCommand
{
    enum class Via
    {
        RunHidden,
        StartHidden,
        WinExec,
        ShellExecute
    };
    Via via = Via::RunHidden;
    QString commandLine;
    int waitMs = 0;
    bool highPriority = false;
    bool shown = false;
};

class FakeCommandRunner final : public CommandRunner
{
public:
    bool runHidden(const QString &commandLine, int waitMs = 996,
                   bool highPriority = false) override;
    bool startHidden(const QString &commandLine) override;
    bool winExec(const QString &commandLine, bool shown) override;
    bool shellExecute(const QString &file, bool shown) override;

    QList<RanCommand> ran;
    // Nothing starts: every call returns false and writes nothing.
    bool startFails = false;
    // Written for arp -a / ipconfig /all lines; nothing is written when unset.
    std::optional<QByteArray> arpListing;
    std::optional<QByteArray> ipconfigListing;

private:
    bool act(const RanCommand &command);
};
