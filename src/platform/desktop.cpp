/*
 * Carries out the Desktop requests by starting detached child programs: openFolder and openFile
 * hand their path to xdg-open, and runTool starts the first installed program from a fixed
 * candidate list. Every start goes through startDetached, which looks the name up on the PATH and
 * gives the child null standard streams and the executable's folder as its working directory.
 */
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Desktop counterparts of the tools, first one installed wins.
const QList<QStringList> kDeviceTools = {{QStringLiteral("hardinfo2")},
                                         {QStringLiteral("hardinfo")},
                                         {QStringLiteral("kinfocenter")},
                                         {QStringLiteral("lshw-gtk")}};
const QList<QStringList> kNetworkTools = {
    {QStringLiteral("nm-connection-editor")},
    {QStringLiteral("gnome-control-center"), QStringLiteral("network")}};

// Starts the program found on the PATH with its arguments and leaves it
// running; nothing is read from it or written to it.
bool startDetached(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    process.setWorkingDirectory(QCoreApplication::applicationDirPath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool open(const QString &path)
{
    // A blank or whitespace-only path starts nothing.
    if (path.trimmed().isEmpty())
        return false;
    return startDetached(QStringLiteral("xdg-open"), {path});
}

} // namespace

bool SystemDesktop::openFolder(const QString &folder)
{
    return open(folder);
}

bool SystemDesktop::openFile(const QString &file)
{
    return open(file);
}

bool SystemDesktop::runTool(Tool tool)
{
    for (const QStringList &candidate :
         tool == Tool::DeviceManager ? kDeviceTools : kNetworkTools) {
        // List order is the preference; an installed candidate that then fails to start ends the
        // search with false, without trying the next one.
        if (!QStandardPaths::findExecutable(candidate.first()).isEmpty())
            return startDetached(candidate.first(), candidate.mid(1));
    }
    return false;
}
