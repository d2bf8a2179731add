/*
 * Turns a terminals file into one SimUnitSettings per line, each beginning as a copy of the
 * command-line defaults. splitFields() breaks a line into name or name=value words, LineParser
 * checks the names, applies the values and enforces the rules between fields, and
 * ParseTerminalsFile() rejects lines that reuse another line's address, MAC, serial device or
 * record file. Bad lines are collected as FILE:LINE: reason rather than stopping the parse, so a
 * single pass reports every fault; the caller treats any error as fatal. Accepted terminals are
 * numbered 1, 2, 3 in the order they were accepted.
 */
#include "terminals_file.h"

#include "net_config_listener.h"
#include "platform/cp1252.h"
#include "sim_options.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <optional>

namespace {

struct Field
{
    QByteArray name;
    std::optional<QByteArray> value; // name=value; none for a bare word
};

// The line's words; a value in double quotes keeps its blanks. Nothing, with
// the reason, for an unclosed quote.
std::optional<QList<Field>> splitFields(const QByteArray &line, QString *error)
{
    // Example: weight="  2,000 kg" scale yields weight with value "  2,000 kg" and the bare word
    // scale; quotes may sit inside a word, so a"b c"d becomes ab cd.
    QList<Field> fields;
    qsizetype i = 0;
    while (true) {
        while (i < line.size() && (line.at(i) == ' ' || line.at(i) == '\t'))
            ++i;
        if (i >= line.size())
            return fields;
        QByteArray word;
        qsizetype equals = -1; // the first '=' outside quotes
        while (i < line.size() && line.at(i) != ' ' && line.at(i) != '\t') {
            if (line.at(i) == '"') {
                const qsizetype close = line.indexOf('"', i + 1);
                if (close < 0) {
                    *error = QStringLiteral("a quote is not closed");
                    return std::nullopt;
                }
                word += line.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                // Only an '=' outside quotes splits a word: weight=a=b gives value a=b, and a
                // quoted "a=b" stays a bare word.
                if (line.at(i) == '=' && equals < 0)
                    equals = word.size();
                word += line.at(i++);
            }
        }
        // Names are lowercased and values are not; mac= yields an empty value rather than none,
        // which read() rejects.
        if (equals < 0)
            fields.append({word.toLower(), std::nullopt});
        else
            fields.append({word.left(equals).toLower(), word.mid(equals + 1)});
    }
}

const QList<QByteArray> kFlags = {"protocol",  "vt100",   "scale",
                                  "biometric", "graphic", "config-port"};
const QList<QByteArray> kValues = {"mac",    "size",   "password",    "record",     "printer",
                                   "weight", "serial", "serial-port", "alter-write"};
// The devices a line may list; a line that lists any has exactly those.
const QList<QByteArray> kDevices = {"printer", "scale", "biometric", "graphic"};

// A new parser is made for each line, so what one line sets never leaks into the next.
class LineParser
{
public:
    LineParser(const SimUnitSettings &defaults, QDir folder)
        : m_unit(defaults), m_folder(std::move(folder))
    {
    }

    // The terminal of one line, or the reason it cannot be used.
    std::optional<SimUnitSettings> read(const QByteArray &line, QString *error)
    {
        const auto fields = splitFields(line, error);
        if (!fields)
            return std::nullopt;
        // The line has at least one word, because ParseTerminalsFile() skips blank lines.
        const Field &first = fields->first();
        if (first.value) {
            *error = QStringLiteral("a line starts with the terminal's address, not \"%1\"")
                         .arg(QString::fromLatin1(first.name));
            return std::nullopt;
        }
        const auto address = ParseIpv4(QString::fromLatin1(first.name));
        // ParseIpv4 accepts localhost, but a line needs its own numeric address, since addresses
        // must differ between lines.
        if (!address || first.name.toLower() == "localhost") {
            *error = QStringLiteral("\"%1\" is not an IPv4 address")
                         .arg(QString::fromLatin1(first.name));
            return std::nullopt;
        }
        if (!m_unit.allowNetwork && !IsLoopbackAddress(*address)) {
            *error = QStringLiteral("refusing address %1 outside 127.0.0.0/8; give "
                                    "--allow-network to use it")
                         .arg(address->toString());
            return std::nullopt;
        }
        m_unit.terminal.source = *address;

        // A QMap iterates in key order, so values are applied alphabetically rather than in line
        // order; each field sets its own members, and protocol/vt100 are rejected together below.
        QMap<QByteArray, std::optional<QByteArray>> seen;
        for (qsizetype k = 1; k < fields->size(); ++k) {
            const Field &f = fields->at(k);
            const QString name = QString::fromLatin1(f.name);
            if (!kFlags.contains(f.name) && !kValues.contains(f.name)) {
                *error = QStringLiteral("unknown field \"%1\"").arg(name);
                return std::nullopt;
            }
            if (seen.contains(f.name)) {
                *error = QStringLiteral("%1 is given twice").arg(name);
                return std::nullopt;
            }
            if (kFlags.contains(f.name) && f.value) {
                *error = QStringLiteral("%1 takes no value").arg(name);
                return std::nullopt;
            }
            if (kValues.contains(f.name) && (!f.value || f.value->isEmpty())) {
                *error = QStringLiteral("%1 needs a value (%1=...)").arg(name);
                return std::nullopt;
            }
            seen.insert(f.name, f.value);
        }
        if (seen.contains("protocol") && seen.contains("vt100")) {
            *error = QStringLiteral("protocol and vt100 cannot both be given");
            return std::nullopt;
        }
        for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
            if (!apply(it.key(), it.value().value_or(QByteArray()), error))
                return std::nullopt;
        }
        if (std::any_of(kDevices.begin(), kDevices.end(),
                        [&](const QByteArray &d) { return seen.contains(d); })) {
            // The devices listed replace the default set.
            m_unit.devices.printer = seen.contains("printer") && seen.value("printer") != "none";
            m_unit.devices.scale = seen.contains("scale");
            m_unit.biometric = seen.contains("biometric");
            m_unit.graphic = seen.contains("graphic");
        }
        // Checked after the device list is settled, so a scale coming from --scale counts when the
        // line lists no devices.
        if (seen.contains("weight") && !m_unit.devices.scale) {
            *error = QStringLiteral("weight needs a scale (scale on the line, or --scale)");
            return std::nullopt;
        }
        for (const char *needsPort : {"record", "password", "alter-write"}) {
            // configPort may come from the defaults or from config-port on this line.
            if (seen.contains(needsPort) && !m_unit.configPort) {
                *error = QStringLiteral("%1 needs config-port (on the line, or --config-port)")
                             .arg(QString::fromLatin1(needsPort));
                return std::nullopt;
            }
        }
        return m_unit;
    }

private:
    bool apply(const QByteArray &name, const QByteArray &value, QString *error)
    {
        const auto fail = [&](const QString &why) {
            *error = why;
            return false;
        };
        const QString text = QString::fromLatin1(value);
        if (name == "mac") {
            m_unit.terminal.mac = NetConfigListener::normalMac(text);
            // normalMac returns an empty string for text it does not accept.
            if (m_unit.terminal.mac.isEmpty())
                return fail(QStringLiteral("\"%1\" is not a MAC address").arg(text));
        } else if (name == "size") {
            // Sizes are compared case-insensitively, so 8X20 is accepted.
            if (value.toLower() == "4x16") {
                m_unit.terminal.rows = 4;
                m_unit.terminal.columns = 16;
            } else if (value.toLower() == "8x20") {
                m_unit.terminal.rows = 8;
                m_unit.terminal.columns = 20;
            } else {
                return fail(QStringLiteral("size must be 4x16 or 8x20, not \"%1\"").arg(text));
            }
        } else if (name == "protocol" || name == "vt100") {
            m_unit.terminal.protocol = name == "protocol";
        } else if (name == "password") {
            m_unit.terminal.configPassword = Cp1252::fromUnicode(QString::fromUtf8(value));
            // The length is checked on the converted bytes, not on the UTF-8 input.
            if (m_unit.terminal.configPassword.size() != 6)
                return fail(QStringLiteral("password must be six characters"));
        } else if (name == "alter-write") {
            const AlterWriteOffset altered = ParseAlterWriteOffset(text);
            if (!altered.error.isEmpty())
                return fail(altered.error);
            m_unit.terminal.alteredByte = altered.offset;
        } else if (name == "record") {
            // Relative names are resolved against the terminals file's folder and cleaned, so
            // ./a.rec and a.rec count as the same file when lines are compared.
            m_unit.terminal.recordFile = QDir::cleanPath(m_folder.absoluteFilePath(text));
        } else if (name == "printer") {
            using Reply = PeripheralSettings::PrinterReply;
            // Printer values are case-sensitive; none leaves the reply unchanged, and whether
            // printers are fitted is decided in read().
            if (value == "ack")
                m_unit.devices.printerReply = Reply::Acknowledge;
            else if (value == "refuse")
                m_unit.devices.printerReply = Reply::Refuse;
            else if (value == "silent")
                m_unit.devices.printerReply = Reply::Silent;
            else if (value != "none")
                return fail(
                    QStringLiteral("printer must be ack, refuse, silent or none, not \"%1\"")
                        .arg(text));
        } else if (name == "weight") {
            m_unit.devices.weight = Cp1252::fromUnicode(QString::fromUtf8(value));
            // ETX ends the scale's answer.
            if (m_unit.devices.weight.contains('\x03'))
                return fail(QStringLiteral("weight cannot contain ETX"));
        } else if (name == "serial") {
            m_unit.devices.serialDevice = text;
        } else if (name == "serial-port") {
            // Case-sensitive: only a lowercase h or r is accepted.
            if (value != "h" && value != "r")
                return fail(QStringLiteral("serial-port must be h or r, not \"%1\"").arg(text));
            m_unit.devices.serialLetter = value.at(0);
        } else if (name == "config-port") {
            m_unit.configPort = true;
        }
        return true;
    }

    SimUnitSettings m_unit;
    QDir m_folder;
};

} // namespace

TerminalsFile ParseTerminalsFile(const QByteArray &text, const QString &fileName,
                                 const SimUnitSettings &defaults)
{
    TerminalsFile file;
    const QDir folder = QFileInfo(fileName).absoluteDir();
    // Where each address, MAC, serial device and record file was first given.
    QMap<QString, int> taken;
    // Returns the line that first gave the key, or nothing after claiming it; an empty key is
    // never claimed.
    const auto claim = [&](const QString &what, int line) -> std::optional<int> {
        if (what.isEmpty())
            return std::nullopt;
        if (taken.contains(what))
            return taken.value(what);
        taken.insert(what, line);
        return std::nullopt;
    };

    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        QByteArray line = lines.at(i);
        // Handles files with CRLF line ends.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#'))
            continue;
        const auto error = [&](const QString &why) {
            file.errors.append(QStringLiteral("%1:%2: %3").arg(fileName).arg(number).arg(why));
        };
        QString why;
        auto unit = LineParser(defaults, folder).read(line, &why);
        if (!unit) {
            error(why);
            continue;
        }
        // The prefixes keep the kinds apart, so a MAC can never clash with a file of the same
        // text.
        const QString address = unit->terminal.source.toString();
        const struct
        {
            QString key;
            QString shown;
        } unique[] = {
            {QStringLiteral("address ") + address, address},
            {unit->terminal.mac.isEmpty() ? QString() : QStringLiteral("mac ") + unit->terminal.mac,
             QStringLiteral("MAC ") + unit->terminal.mac},
            {unit->devices.serialDevice.isEmpty()
                 ? QString()
                 : QStringLiteral("serial ") + unit->devices.serialDevice,
             QStringLiteral("serial device ") + unit->devices.serialDevice},
            {unit->terminal.recordFile.isEmpty()
                 ? QString()
                 : QStringLiteral("record ") + unit->terminal.recordFile,
             QStringLiteral("record file ") + unit->terminal.recordFile},
        };
        bool clash = false;
        // Every key is claimed even after a clash, so all clashes on the line are reported, and
        // keys from a rejected line still count for later lines.
        for (const auto &u : unique) {
            if (const auto earlier = claim(u.key, number)) {
                error(QStringLiteral("%1 is already on line %2").arg(u.shown).arg(*earlier));
                clash = true;
            }
        }
        if (clash)
            continue;
        unit->terminal.number = int(file.units.size()) + 1;
        file.units.append(*unit);
    }
    // The empty-file message is added only when no other error explains why there are no
    // terminals.
    if (file.errors.isEmpty() && file.units.isEmpty())
        file.errors.append(QStringLiteral("%1: no terminals (one address a line)").arg(fileName));
    // Checked after all lines have been read, so every bad line is still reported.
    if (file.units.size() > kMaxSimTerminals)
        file.errors.append(
            QStringLiteral("%1: more than %2 terminals").arg(fileName).arg(kMaxSimTerminals));
    return file;
}

QString TerminalsFileHelp()
{
    return QStringLiteral(
        "Terminals file (--terminals FILE): one terminal a line, its address first;\n"
        "blank lines and lines starting with # are ignored. Fields, in any order:\n"
        "  mac=MAC             the terminal's MAC (12 hex digits, ':' or '-' allowed):\n"
        "                      port 4444 is served and a new record carries it\n"
        "  size=4x16|8x20      display size\n"
        "  protocol | vt100    protocol mode, or VT100 mode despite --protocol\n"
        "  config-port         listen on port 23 (as --config-port does for all)\n"
        "  password=TEXT       the six-character password of a record made anew\n"
        "  alter-write=OFFSET  a faulty terminal: every written record is kept with\n"
        "                      the byte at OFFSET (2..258) inverted\n"
        "  record=FILE         the configuration record file (relative to the\n"
        "                      terminals file's folder; the logo goes to FILE.logo)\n"
        "  printer=ack|refuse|silent|none   printers and how they answer\n"
        "  scale               a scale on the serial port\n"
        "  weight=TEXT         the scale's weight text\n"
        "  biometric           a fingerprint module on port f\n"
        "  graphic             a graphic display on port v\n"
        "  serial=DEV          bridge the serial port to DEV (a tty or pty)\n"
        "  serial-port=h|r     the serial port the bridge and the scale sit on\n"
        "A value with blanks goes in double quotes: weight=\"  2,000 kg\".\n"
        "Fields not given take the command line's values. A line that lists none of\n"
        "printer=, scale, biometric and graphic has the default devices (printers,\n"
        "fingerprint module, graphic display, and a scale with --scale); a line that\n"
        "lists any of them has exactly those. A device not fitted answers nothing:\n"
        "what the host sends to its port is only kept for dump. record=, password=\n"
        "and alter-write= need config-port. Addresses, MACs, serial devices and\n"
        "record files must differ from line to line. Every bad line is reported as\n"
        "FILE:LINE: reason and nothing starts (exit status 2).\n");
}
