#pragma once
// Starting other programs. The program's command lines are the ones a
// technician's Windows PC would run ("cmd /k "arp -a > file"", "explorer.exe
// folder", "Notepad.exe file", "devmgmt.msc", "cmd /k ncpa.cpl"); the runner
// recognises each and does the Linux equivalent, never through a shell. A tool
// that is absent does nothing and the call reports that nothing was started.

#include <QString>
#include <optional>

class CommandRunner
{
public:
    virtual ~CommandRunner() = default;

    // RunHidden: start the command line, wait up to waitMs for it to end, then end
    // it in any case. True when it was started.
    virtual bool runHidden(const QString &commandLine, int waitMs = 996,
                           bool highPriority = false) = 0;
    // Start the command line with a hidden window and go on at once.
    virtual bool startHidden(const QString &commandLine) = 0;
    // WinExec: start the command line, window shown or hidden.
    virtual bool winExec(const QString &commandLine, bool shown) = 0;
    // ShellExecute "open" on a file or tool name.
    virtual bool shellExecute(const QString &file, bool shown) = 0;
};

// "arp -a" and "ipconfig /all" redirected to a file write that file at once
// from the kernel's tables (see arp_listing_writer.h, ipconfig_listing_writer.h);
// explorer and Notepad open their argument with xdg-open; device manager and
// network connections start the desktop's tool when one is installed; these
// desktop tools are never waited for or ended. Any other line starts its
// program directly, with ">"/">>" honoured for its standard output.
class SystemCommandRunner final : public CommandRunner
{
public:
    // The kernel tables the arp and ipconfig listings are written from; tests
    // point them at fixtures.
    struct Sources
    {
        QString arpTable = QStringLiteral("/proc/net/arp");
        QString routeTable = QStringLiteral("/proc/net/route");
    };

    SystemCommandRunner();
    explicit SystemCommandRunner(Sources sources);

    bool runHidden(const QString &commandLine, int waitMs = 996,
                   bool highPriority = false) override;
    bool startHidden(const QString &commandLine) override;
    bool winExec(const QString &commandLine, bool shown) override;
    bool shellExecute(const QString &file, bool shown) override;

private:
    // Does what the command line asks; waits up to *waitMs for a started
    // program when given, else leaves it running.
    bool run(const QString &commandLine, std::optional<int> waitMs, bool highPriority);

    Sources m_sources;
};
