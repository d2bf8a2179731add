/*
 * Reads Windows command lines into WindowsCommand values. parseWindowsCommand trims the line and
 * strips a cmd or command.com /c or /k wrapper, plus one pair of quotes around its whole command.
 * It then hands the rest to parseCommand. parseCommand cuts off a '>' or '>>' redirection, splits
 * what remains with splitCommandLine and matches the first word against the known tools. Anything
 * unmatched becomes Program.
 */
#include "platform/windows_command_line.h"

#include <QRegularExpression>

namespace {

QString withoutQuotes(QString text)
{
    // Every quote is removed, not only enclosing ones, so "my file.txt" in quotes gives my
    // file.txt.
    text.remove(QLatin1Char('"'));
    return text.trimmed();
}

// The program word compared without letter case and without ".exe".
QString toolName(const QString &word)
{
    QString name = word.toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}

bool isWord(const QString &word, const char *expected)
{
    return word.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Index of the first '>' outside double quotes, or -1.
qsizetype redirectionAt(const QString &text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each quote flips the state, so a '>' inside a quoted argument is not taken as
        // redirection.
        if (text[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (text[i] == QLatin1Char('>') && !quoted)
            return i;
    }
    return -1;
}

// The text after the first word (quotes respected), untouched.
QString afterFirstWord(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool quoted = false;
    for (; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (text[i].isSpace() && !quoted)
            break;
    }
    // The blank after the first word is kept; withoutQuotes trims it. For example, notepad C:\My
    // Docs\a.txt yields C:\My Docs\a.txt as one path.
    return text.mid(i);
}

WindowsCommand parseCommand(const QString &text)
{
    WindowsCommand command;
    QString commandPart = text;
    const qsizetype redirect = redirectionAt(text);
    if (redirect >= 0) {
        // A second '>' straight after the first means append, and the path then starts two
        // characters on. For example, arp -a >> out.txt gives append true and path out.txt.
        command.append = text.mid(redirect + 1, 1) == QLatin1String(">");
        command.path = withoutQuotes(text.mid(redirect + (command.append ? 2 : 1)));
        commandPart = text.left(redirect).trimmed();
    }

    const QStringList words = splitCommandLine(commandPart);
    // A blank command part returns a default command, Kind::Empty with no path.
    if (words.isEmpty())
        return {};
    // Lower case with .exe dropped, so ARP.EXE and arp both match "arp".
    const QString tool = toolName(words.first());

    if (tool == QLatin1String("arp") && words.size() == 2 &&
        (isWord(words[1], "-a") || isWord(words[1], "/a"))) {
        command.kind = WindowsCommand::Kind::ArpListing;
        return command;
    }
    if (tool == QLatin1String("ipconfig") && words.size() == 2 &&
        (isWord(words[1], "/all") || isWord(words[1], "-all"))) {
        command.kind = WindowsCommand::Kind::IpconfigListing;
        return command;
    }
    // With a redirection, explorer, notepad and the two control panel names run as plain programs.
    if (redirect < 0) {
        if (tool == QLatin1String("explorer") || tool == QLatin1String("notepad")) {
            // Paths after these tools are often unquoted and may hold blanks:
            // everything after the tool's name is the document.
            command.kind = WindowsCommand::Kind::OpenDocument;
            command.path = withoutQuotes(afterFirstWord(commandPart));
            return command;
        }
        if (words.size() == 1 && tool == QLatin1String("devmgmt.msc")) {
            command.kind = WindowsCommand::Kind::DeviceManager;
            return command;
        }
        if (words.size() == 1 && tool == QLatin1String("ncpa.cpl")) {
            command.kind = WindowsCommand::Kind::NetworkConnections;
            return command;
        }
    }
    // The program keeps the first word as written, with its letter case and any .exe.
    command.kind = WindowsCommand::Kind::Program;
    command.program = words.first();
    command.arguments = words.mid(1);
    return command;
}

} // namespace

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar ch : commandLine) {
        // A quote starts a word even with nothing inside, so an empty pair of quotes yields an
        // empty word.
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (ch.isSpace() && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += ch;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

WindowsCommand parseWindowsCommand(const QString &commandLine)
{
    // A blank and /c or /k must follow the interpreter name. The command after them is optional,
    // so "cmd /c" alone leaves an empty inner line and gives Empty.
    static const QRegularExpression interpreter(
        QStringLiteral(R"(^(?:cmd|cmd\.exe|command|command\.com)\s+/[ck](?:\s+(.*))?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

    const QString line = commandLine.trimmed();
    const QRegularExpressionMatch wrapped = interpreter.match(line);
    if (!wrapped.hasMatch())
        return parseCommand(line);

    // The interpreter runs its command line; one pair of quotes around the
    // whole of it is only grouping.
    QString inner = wrapped.captured(1).trimmed();
    // Quotes are stripped only when they sit at both ends: cmd /k "arp -a > f" runs arp -a > f.
    if (inner.size() >= 2 && inner.startsWith(QLatin1Char('"')) && inner.endsWith(QLatin1Char('"')))
        inner = inner.mid(1, inner.size() - 2).trimmed();
    return parseCommand(inner);
}
