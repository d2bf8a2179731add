/*
 * Turns Windows-style command lines into Linux actions: run parses each line with
 * parseWindowsCommand and switches on its kind. The arp and ipconfig listings are built in memory
 * from the kernel tables named by m_sources and the current interfaces, then written to the
 * redirection file. Explorer and Notepad documents go to xdg-open, and device manager and network
 * connections start the first installed desktop tool from a fixed list. Any other program goes
 * through start, which finds the executable, sends its standard streams to the null device unless
 * output is redirected, and either detaches it or waits and then kills it.
 */
#include "platform/command_runner.h"

#include "platform/arp_listing_writer.h"
#include "platform/ipconfig_listing_writer.h"
#include "platform/network_interfaces.h"
#include "platform/windows_command_line.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <sys/resource.h>

namespace {

// Niceness asked for "high priority"; refused quietly without the privilege.
constexpr int kHighPriorityNice = -5;
// Grace period, in milliseconds, for a killed program to end before start returns.
constexpr int kKillWaitMs = 2000;

// Desktop counterparts of the Windows tools, first one installed wins.
const QList<QStringList> kDeviceTools = {{QStringLiteral("hardinfo2")},
                                         {QStringLiteral("hardinfo")},
                                         {QStringLiteral("kinfocenter")},
                                         {QStringLiteral("lshw-gtk")}};
const QList<QStringList> kNetworkTools = {
    {QStringLiteral("nm-connection-editor")},
    {QStringLiteral("gnome-control-center"), QStringLiteral("network")}};

// One program start: the executable name or path, its arguments, and an optional output
// redirection; append picks appending ('>>') over truncating ('>').
struct Launch
{
    QString program;
    QStringList arguments;
    QString outputFile; // standard output goes here when set
    bool append = false;
};

// Whole file, or an empty array when it cannot be opened, so a missing table is parsed as empty
// text instead of failing the command.
QByteArray readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A listing without a redirection goes nowhere, as the console's output would.
bool writeListing(const QString &path, bool append, const QByteArray &listing)
{
    // With no redirection there is nothing to write, and the command still counts as done.
    if (path.isEmpty())
        return true;
    QFile file(path);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(mode))
        return false;
    // Succeeds only when every byte was written and flushed; a short write reports false.
    return file.write(listing) == listing.size() && file.flush();
}

QByteArray arpListingNow(const SystemCommandRunner::Sources &sources)
{
    // Each interface's first IPv4 address heads its block; an interface without IPv4 gets an empty
    // address.
    QList<ArpInterface> interfaces;
    for (const NetworkInterface &iface : systemInterfaces())
        interfaces.append({iface.name,
                           iface.ipv4.isEmpty() ? QString() : iface.ipv4.first().address,
                           iface.index});
    return arpListing(parseProcNetArp(readTable(sources.arpTable)), interfaces);
}

QByteArray ipconfigListingNow(const SystemCommandRunner::Sources &sources)
{
    const QHash<QString, QString> gateways = parseDefaultGateways(readTable(sources.routeTable));
    QList<IpconfigAdapter> adapters;
    for (const NetworkInterface &iface : systemInterfaces()) {
        // Only interfaces that are up, not loopback and carrying IPv4 are listed.
        if (!iface.up || iface.loopback || iface.ipv4.isEmpty())
            continue;
        IpconfigAdapter adapter;
        adapter.name = iface.name;
        adapter.description = iface.name;
        adapter.mac = iface.mac;
        for (const NetworkInterface::Address &address : iface.ipv4)
            adapter.addresses.append({address.address, address.mask});
        // Empty when the route table gives this interface no default gateway.
        adapter.gateway = gateways.value(iface.name);
        adapters.append(adapter);
    }
    return ipconfigListing(QSysInfo::machineHostName(), adapters);
}

QString executablePath(const QString &program)
{
    // A name with a slash is a path and must be an executable regular file; a bare name is
    // searched on the PATH; an empty result means not found.
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The first candidate whose program is found, with the rest of its list as arguments;
// gnome-control-center, for instance, starts with the argument network.
std::optional<Launch> installedTool(const QList<QStringList> &candidates)
{
    for (const QStringList &candidate : candidates)
        if (!executablePath(candidate.first()).isEmpty())
            return Launch{candidate.first(), candidate.mid(1), {}, false};
    return std::nullopt;
}

// False when the program is not found or does not start. Without waitMs the child is detached and
// not watched; with it, the call blocks until the child exits or the wait ends.
bool start(const Launch &launch, std::optional<int> waitMs, bool highPriority)
{
    const QString program = executablePath(launch.program);
    if (program.isEmpty())
        return false;

    QProcess process;
    process.setProgram(program);
    process.setArguments(launch.arguments);
    process.setWorkingDirectory(QCoreApplication::applicationDirPath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (launch.outputFile.isEmpty())
        process.setStandardOutputFile(QProcess::nullDevice());
    else
        process.setStandardOutputFile(launch.outputFile,
                                      launch.append ? QIODevice::Append : QIODevice::Truncate);

    // Detached programs return before the priority is set, so highPriority applies only to runs
    // that are waited for.
    if (!waitMs)
        return process.startDetached();

    if (highPriority)
        process.setChildProcessModifier([] { setpriority(PRIO_PROCESS, 0, kHighPriorityNice); });
    process.start();
    if (!process.waitForStarted())
        return false;
    // Like a console left open by "cmd /k": whatever still runs after the
    // wait is ended.
    if (!process.waitForFinished(std::max(0, *waitMs))) {
        process.kill();
        process.waitForFinished(kKillWaitMs);
    }
    // Also true when the program had to be killed: the result reports the start, not the exit.
    return true;
}

} // namespace

SystemCommandRunner::SystemCommandRunner() = default;

SystemCommandRunner::SystemCommandRunner(Sources sources) : m_sources(std::move(sources)) {}

// runHidden is the only entry point that hands run a wait time.
bool SystemCommandRunner::runHidden(const QString &commandLine, int waitMs, bool highPriority)
{
    return run(commandLine, waitMs, highPriority);
}

bool SystemCommandRunner::startHidden(const QString &commandLine)
{
    return run(commandLine, std::nullopt, false);
}

bool SystemCommandRunner::winExec(const QString &commandLine, bool shown)
{
    return run(commandLine, std::nullopt, false);
}

bool SystemCommandRunner::shellExecute(const QString &file, bool shown)
{
    // Opening an existing file or folder is the desktop's job; anything else
    // names a tool.
    if (QFileInfo::exists(file))
        return start({QStringLiteral("xdg-open"), {file}, {}, false}, std::nullopt, false);
    // Not an existing path: the name is parsed as a command line, as if it had been run.
    return run(file, std::nullopt, false);
}

bool SystemCommandRunner::run(const QString &commandLine, std::optional<int> waitMs,
                              bool highPriority)
{
    const WindowsCommand command = parseWindowsCommand(commandLine);
    switch (command.kind) {
    case WindowsCommand::Kind::Empty:
        return false;
    case WindowsCommand::Kind::ArpListing:
        // The listing is built even when there is no redirection; an empty path writes nothing and
        // still returns true.
        return writeListing(command.path, command.append, arpListingNow(m_sources));
    case WindowsCommand::Kind::IpconfigListing:
        return writeListing(command.path, command.append, ipconfigListingNow(m_sources));
    // Desktop tools outlive the call, as the windows they open outlive the
    // console on Windows: they are never waited for or ended.
    case WindowsCommand::Kind::OpenDocument:
        // An explorer or Notepad line without an argument starts nothing.
        if (command.path.isEmpty())
            return false;
        return start({QStringLiteral("xdg-open"), {command.path}, {}, false}, std::nullopt, false);
    case WindowsCommand::Kind::DeviceManager:
    case WindowsCommand::Kind::NetworkConnections: {
        const auto tool = installedTool(
            command.kind == WindowsCommand::Kind::DeviceManager ? kDeviceTools : kNetworkTools);
        // False when none of the candidates is installed.
        return tool && start(*tool, std::nullopt, false);
    }
    case WindowsCommand::Kind::Program:
        // The only case that uses waitMs and highPriority; the redirection becomes the child's
        // standard output.
        return start({command.program, command.arguments, command.path, command.append}, waitMs,
                     highPriority);
    }
    // Reached only with a kind value outside the enumerators.
    return false;
}
