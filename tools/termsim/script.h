#pragma once
// The simulator's script language, one command per line: what each line means
// and the errors a bad line gets. Running the commands is ScriptRunner's job.

#include "peripheral_devices.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct ScriptCommand
{
    enum class Kind
    {
        Terminal,
        Send,
        Key,
        Wait,
        Expect,
        Silent,
        Reconnect,
        Disconnect,
        Dump,
        Clear,
        Quit,
        Printer, // switch the printers' replies
        Reboot,  // restart: away for ms (-1: the terminal's own restart time)
        Card,    // a card read: bytes are the text and CR
        Bio      // a biometric module's message: bytes
    };

    Kind kind = Kind::Dump;
    int line = 0;     // 1-based line number in the script
    int terminal = 0; // Terminal: 1-based terminal number, 0 for all
    QByteArray bytes; // Send, Key: bytes to send; Expect: bytes to look for
    int ms = 0;       // Wait: pause; Expect: time-out
    bool on = false;  // Silent
    PeripheralSettings::PrinterReply printer = PeripheralSettings::PrinterReply::Acknowledge;
    QByteArray text; // the argument as written, for messages
};

struct ParsedLine
{
    std::optional<ScriptCommand> command; // empty for blank lines and comments
    QString error;                        // "line 4: ..." when the line is bad
};

inline constexpr int kDefaultExpectMs = 5000;
inline constexpr int kMaxScriptMs = 24 * 60 * 60 * 1000;

[[nodiscard]] ParsedLine parseScriptLine(const QByteArray &line, int lineNumber, int terminalCount);

// The language's description for --help and the manual.
[[nodiscard]] QString scriptLanguageHelp();
