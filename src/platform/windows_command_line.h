#pragma once
// Reading the Windows command lines the program starts ("cmd /k "arp -a > f"",
// "explorer.exe folder", ...) into what they ask for, so the runner can do the
// Linux equivalent and test fakes can act on the same lines.

#include <QString>
#include <QStringList>

struct WindowsCommand
{
    enum class Kind
    {
        Empty,              // nothing to run
        ArpListing,         // arp -a, output to `path` (or nowhere)
        IpconfigListing,    // ipconfig /all, output to `path` (or nowhere)
        OpenDocument,       // explorer/Notepad: open `path` with the desktop
        DeviceManager,      // devmgmt.msc
        NetworkConnections, // ncpa.cpl
        Program,            // anything else: `program` with `arguments`
    };

    Kind kind = Kind::Empty;
    QString path;        // redirection target or document; empty when none
    bool append = false; // ">>" rather than ">"
    QString program;
    QStringList arguments;
};

// Splits a command line into words the way the Windows runtime does for simple
// cases: blanks separate words, double quotes group blanks into a word and are
// dropped.
[[nodiscard]] QStringList splitCommandLine(const QString &commandLine);

// Recognises the command interpreter wrappers ("cmd /k", "CMD /c",
// "command.com /c", quoted inner command or not, any letter case), output
// redirection with ">" and ">>", and the tools the program names.
[[nodiscard]] WindowsCommand parseWindowsCommand(const QString &commandLine);
