/*
 * Parses one script line at a time into a ScriptCommand. It strips line ends, skips blank and '#'
 * lines, lowercases the first word and matches it against a keyword table, with "bio" handled
 * apart. Then it checks and converts the argument according to the command kind. Errors come back
 * as "line N: ..." text in ParsedLine, and a line that parses cleanly leaves the error empty.
 */
#include "script.h"

#include "biometric_module.h"
#include "key_names.h"
#include "peripherals/decimal_notation.h"

#include <QList>
#include <algorithm>

namespace {

struct Keyword
{
    const char *word;
    ScriptCommand::Kind kind;
};

// The lookup loop does not stop at the first match, so if a word appeared twice the later kind
// would win.
constexpr Keyword kKeywords[] = {
    {"terminal", ScriptCommand::Kind::Terminal},
    {"send", ScriptCommand::Kind::Send},
    {"key", ScriptCommand::Kind::Key},
    {"wait", ScriptCommand::Kind::Wait},
    {"expect", ScriptCommand::Kind::Expect},
    {"silent", ScriptCommand::Kind::Silent},
    {"reconnect", ScriptCommand::Kind::Reconnect},
    {"disconnect", ScriptCommand::Kind::Disconnect},
    {"dump", ScriptCommand::Kind::Dump},
    {"clear", ScriptCommand::Kind::Clear},
    {"quit", ScriptCommand::Kind::Quit},
    {"printer", ScriptCommand::Kind::Printer},
    {"reboot", ScriptCommand::Kind::Reboot},
    {"card", ScriptCommand::Kind::Card},
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only 1 to 9 ASCII digits are accepted, which keeps toInt within int (999999999 at most). Values
// above kMaxScriptMs (86400000, one day) are refused, and signs, blanks and empty text all give
// nothing.
std::optional<int> milliseconds(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const int value = text.toInt();
    if (value > kMaxScriptMs)
        return std::nullopt;
    return value;
}

} // namespace

ParsedLine parseScriptLine(const QByteArray &rawLine, int lineNumber, int terminalCount)
{
    ParsedLine result;
    // The lambda stores the message in result and returns it, so each error path is a single
    // return fail(...).
    const auto fail = [&](const QString &message) {
        result.error = QStringLiteral("line %1: %2").arg(lineNumber).arg(message);
        return result;
    };

    QByteArray line = rawLine;
    // Any mix of trailing CR and LF is removed, so CRLF scripts parse the same as LF ones.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    qsizetype start = 0;
    while (start < line.size() && isBlank(line.at(start)))
        ++start;
    // A blank line, a line of only blanks, or a comment gives a result with neither a command nor
    // an error.
    if (start == line.size() || line.at(start) == '#')
        return result;

    qsizetype end = start;
    while (end < line.size() && !isBlank(line.at(end)))
        ++end;
    // Command words are case-insensitive: "SEND" matches "send".
    const QByteArray word = line.mid(start, end - start).toLower();
    // The argument is everything after the one blank that ends the command word,
    // kept as written so that send can carry leading and trailing blanks.
    const QByteArray argument = end < line.size() ? line.mid(end + 1) : QByteArray();
    // trimmed serves every command except send, whose bytes must keep their blanks.
    const QByteArray trimmed = argument.trimmed();

    ScriptCommand cmd;
    cmd.line = lineNumber;
    // bio skips the keyword table and the argument checks below; BiometricModule builds both its
    // bytes and any error message.
    if (word == "bio") {
        // A biometric terminal's message, sent as it is made.
        QString error;
        const auto bytes = BiometricModule::scriptMessage(trimmed, &error);
        if (!bytes)
            return fail(error);
        cmd.kind = ScriptCommand::Kind::Bio;
        cmd.bytes = *bytes;
        cmd.text = "bio " + trimmed;
        result.command = cmd;
        return result;
    }
    bool known = false;
    for (const Keyword &k : kKeywords) {
        if (word == k.word) {
            cmd.kind = k.kind;
            known = true;
        }
    }
    if (!known)
        return fail(QStringLiteral("unknown command \"%1\"").arg(QString::fromLatin1(word)));

    using Kind = ScriptCommand::Kind;
    // Commands in neither set (reconnect, disconnect, dump, clear, quit) must come bare; reboot
    // may take a time or not.
    const bool takesArgument = cmd.kind == Kind::Terminal || cmd.kind == Kind::Send ||
                               cmd.kind == Kind::Key || cmd.kind == Kind::Wait ||
                               cmd.kind == Kind::Expect || cmd.kind == Kind::Silent ||
                               cmd.kind == Kind::Printer || cmd.kind == Kind::Card;
    const bool mayTakeArgument = cmd.kind == Kind::Reboot;
    if (!takesArgument && !mayTakeArgument && !trimmed.isEmpty())
        return fail(QStringLiteral("%1 takes no argument").arg(QString::fromLatin1(word)));
    if (takesArgument && trimmed.isEmpty())
        return fail(QStringLiteral("%1 needs an argument").arg(QString::fromLatin1(word)));

    switch (cmd.kind) {
    case Kind::Terminal: {
        // "all", in any case, selects every terminal and is stored as 0. Otherwise the number must
        // lie in 1..terminalCount, so "3" with two terminals fails.
        if (trimmed.toLower() == "all") {
            cmd.terminal = 0;
            break;
        }
        bool ok = false;
        const int n = trimmed.toInt(&ok);
        if (!ok || n < 1 || n > terminalCount) {
            return fail(
                QStringLiteral("terminal must be \"all\" or a number from 1 to %1, not \"%2\"")
                    .arg(terminalCount)
                    .arg(QString::fromLatin1(trimmed)));
        }
        cmd.terminal = n;
        break;
    }
    // Card uses the trimmed argument and send the raw one, so only send keeps surrounding blanks.
    case Kind::Send:
    case Kind::Card: {
        // A card reader sends what it read as text, ended by CR.
        const QByteArray text = cmd.kind == Kind::Card ? trimmed : argument;
        const auto bytes = DecimalNotation::decode(text);
        if (!bytes)
            return fail(QStringLiteral("a <...> group in \"%1\" is not a decimal number")
                            .arg(QString::fromLatin1(text)));
        // For example, card "12<65>" gives the bytes 1, 2, 'A' followed by CR.
        cmd.bytes = cmd.kind == Kind::Card ? *bytes + '\r' : *bytes;
        cmd.text = text;
        break;
    }
    case Kind::Printer: {
        using Reply = PeripheralSettings::PrinterReply;
        const QByteArray mode = trimmed.toLower();
        if (mode == "ack")
            cmd.printer = Reply::Acknowledge;
        else if (mode == "refuse")
            cmd.printer = Reply::Refuse;
        else if (mode == "silent")
            cmd.printer = Reply::Silent;
        else
            return fail(QStringLiteral("printer takes ack, refuse or silent, not \"%1\"")
                            .arg(QString::fromLatin1(trimmed)));
        // The lowercased mode is kept as text for later messages.
        cmd.text = mode;
        break;
    }
    case Kind::Key:
        // simplified collapses runs of blanks, so "up   down" gives two names; their bytes are
        // joined in the order written.
        for (const QByteArray &name : trimmed.simplified().split(' ')) {
            const auto bytes = KeyNames::bytesOf(name);
            if (!bytes) {
                return fail(QStringLiteral("unknown key \"%1\" (known: %2, or one character)")
                                .arg(QString::fromLatin1(name))
                                .arg(KeyNames::names().join(QLatin1Char(' '))));
            }
            cmd.bytes += *bytes;
        }
        cmd.text = trimmed;
        break;
    // -1 means no time was given. Wait always has an argument, so only a bare reboot keeps -1.
    case Kind::Wait:
    case Kind::Reboot: {
        // A reboot without a time takes the terminal's own restart time.
        cmd.ms = -1;
        if (trimmed.isEmpty())
            break;
        const auto ms = milliseconds(trimmed);
        if (!ms)
            return fail(QStringLiteral("%1 needs milliseconds from 0 to %2, not \"%3\"")
                            .arg(QString::fromLatin1(word))
                            .arg(kMaxScriptMs)
                            .arg(QString::fromLatin1(trimmed)));
        cmd.ms = *ms;
        break;
    }
    case Kind::Expect: {
        // A last word made of digits, after a blank, is the time-out.
        QByteArray text = argument;
        cmd.ms = kDefaultExpectMs;
        const QByteArray tail = text.trimmed();
        // Trace for "expect Ready  300": tail is "Ready  300", the last blank is at 6 and the last
        // word is "300", so ms becomes 300 and the text "Ready". Because blank must be above 0, a
        // one-word argument like "300" is the text itself, not a time-out.
        const qsizetype blank = std::max(tail.lastIndexOf(' '), tail.lastIndexOf('\t'));
        if (blank > 0) {
            const QByteArray last = tail.mid(blank + 1);
            const bool digits =
                std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits) {
                const auto ms = milliseconds(last);
                if (!ms)
                    return fail(QStringLiteral("expect time-out must be from 0 to %1 ms")
                                    .arg(kMaxScriptMs));
                cmd.ms = *ms;
                // The cut is made at the last occurrence of the digits in the untrimmed argument,
                // which is the final word, so trailing blanks after it do no harm.
                text = text.left(text.lastIndexOf(last));
                while (!text.isEmpty() && isBlank(text.back()))
                    text.chop(1);
            }
        }
        const auto bytes = DecimalNotation::decode(text);
        if (!bytes)
            return fail(QStringLiteral("a <...> group in \"%1\" is not a decimal number")
                            .arg(QString::fromLatin1(text)));
        // An empty search text would be contained in anything and pass at once, so it is refused.
        if (bytes->isEmpty())
            return fail(QStringLiteral("expect needs a text to look for"));
        cmd.bytes = *bytes;
        cmd.text = text;
        break;
    }
    case Kind::Silent:
        // on and off are matched case-insensitively.
        if (trimmed.toLower() == "on")
            cmd.on = true;
        else if (trimmed.toLower() == "off")
            cmd.on = false;
        else
            return fail(QStringLiteral("silent takes \"on\" or \"off\", not \"%1\"")
                            .arg(QString::fromLatin1(trimmed)));
        break;
    // The remaining kinds carry no argument and need no conversion.
    default:
        break;
    }
    result.command = cmd;
    return result;
}

// The 5000 ms default is written into this text rather than taken from kDefaultExpectMs, so the
// two must be changed together.
QString scriptLanguageHelp()
{
    return QStringLiteral(
        "Script language (one command per line; blank lines and lines starting with #\n"
        "are ignored; commands act on the current terminal, at first terminal 1):\n"
        "  terminal N|all      make terminal N (1-based) or every terminal current\n"
        "  send TEXT           send TEXT; <27> stands for the byte 27 (ESC), <13><10> for\n"
        "                      CR LF; the text is everything after the one blank that\n"
        "                      follows 'send', blanks included\n"
        "  key NAME [NAME...]  press keys: up down right left, f0..f9 (bytes 128..137),\n"
        "                      f1-esc..f9-esc and f10 (ESC O letter), enter esc bs del\n"
        "                      lf space, or any single character\n"
        "  wait MS             pause MS milliseconds\n"
        "  expect TEXT [MS]    wait until the display or the received bytes contain TEXT\n"
        "                      (decimal notation as for send; a last word of digits is\n"
        "                      the time-out, default 5000 ms); on time-out the\n"
        "                      simulator exits with status 1\n"
        "  silent on|off       stop (or resume) sending and reading: the terminal looks\n"
        "                      dead to the server but keeps its connection\n"
        "  reconnect           close the connection and open a new one\n"
        "  disconnect          close the connection and stay down until reconnect\n"
        "  dump                print the display and the port logs\n"
        "  clear               forget the bytes received so far (display unchanged)\n"
        "  quit                end the simulator (status 0)\n"
        "  printer ack|refuse|silent\n"
        "                      from now on the printers answer each character printed\n"
        "                      in protocol mode with an acknowledgement, a refusal or\n"
        "                      nothing (a terminal without printers says so)\n"
        "  reboot [MS]         the terminal restarts: its connection closes, ports 23\n"
        "                      and 4444 stop listening, the display goes blank; after MS\n"
        "                      (default --reboot-ms) it listens again and reconnects\n"
        "  card TEXT           a card or badge read by the card reader: TEXT (decimal\n"
        "                      notation) followed by CR, as a code reader sends it\n"
        "A script that ends without quit leaves the terminals running.\n");
}
