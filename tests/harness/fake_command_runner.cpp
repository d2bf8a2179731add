/*
 * Each of the four CommandRunner calls packs its arguments into a RanCommand and passes it to act.
 * act records the command and, for a redirected arp or ipconfig listing line, writes the scripted
 * listing to the named file.
 */
#include "harness/fake_command_runner.h"

#include "platform/windows_command_line.h"

#include <QFile>

bool FakeCommandRunner::runHidden(const QString &commandLine, int waitMs, bool highPriority)
{
    return act({RanCommand::Via::RunHidden, commandLine, waitMs, highPriority, false});
}

bool FakeCommandRunner::startHidden(const QString &commandLine)
{
    return act({RanCommand::Via::StartHidden, commandLine, 0, false, false});
}

bool FakeCommandRunner::winExec(const QString &commandLine, bool shown)
{
    return act({RanCommand::Via::WinExec, commandLine, 0, false, shown});
}

bool FakeCommandRunner::shellExecute(const QString &file, bool shown)
{
    return act({RanCommand::Via::ShellExecute, file, 0, false, shown});
}

bool FakeCommandRunner::act(const RanCommand &command)
{
    // Recorded first, so a start that fails still shows up in ran.
    ran.append(command);
    if (startFails)
        return false;
    const WindowsCommand parsed = parseWindowsCommand(command.commandLine);
    const std::optional<QByteArray> *listing = nullptr;
    if (parsed.kind == WindowsCommand::Kind::ArpListing)
        listing = &arpListing;
    else if (parsed.kind == WindowsCommand::Kind::IpconfigListing)
        listing = &ipconfigListing;
    // Any other command, an unset listing or a line with no redirect target counts as started and
    // writes nothing.
    if (listing == nullptr || !listing->has_value() || parsed.path.isEmpty())
        return true;
    QFile file(parsed.path);
    if (!file.open(QIODevice::WriteOnly |
                   (parsed.append ? QIODevice::Append : QIODevice::Truncate)))
        return false;
    // True only when every byte was written; an empty listing still creates or truncates the file
    // and succeeds.
    return file.write(**listing) == (*listing)->size();
}
