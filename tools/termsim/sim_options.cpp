/*
 * Turns the command line into a SimOptions value. parse checks the options in a fixed order and
 * returns at the first problem with error set, so a caller checks error and showHelp before using
 * any other field. options() builds the one option table that both the parser and helpText use, so
 * the help lists exactly what parse accepts. unitDefaults copies the shared settings into one
 * SimUnitSettings. commandLineUnits makes one copy per source address, with that terminal's
 * number, address, MAC and, for the first only, the serial device. Server and source addresses
 * must be loopback unless --allow-network is given.
 */
#include "sim_options.h"

#include "biometric_module.h"
#include "net_config_listener.h"
#include "platform/cp1252.h"
#include "script.h"
#include "tcpconfig/config_layout.h"
#include "terminals_file.h"

#include <QCommandLineParser>

bool IsLoopbackAddress(const QHostAddress &address)
{
    return address.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8);
}

std::optional<QHostAddress> ParseIpv4(const QString &text)
{
    if (text.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return QHostAddress(QHostAddress::LocalHost);
    // Exactly four dot-separated parts are needed; "127.0.0" and "127.0.0.1.2" fail here.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        // Each part must read as a number from 0 to 255 in one to three characters; "256", "0001"
        // and an empty part between two dots all fail.
        if (!ok || v < 0 || v > 255 || p.isEmpty() || p.size() > 3)
            return std::nullopt;
    }
    // A last check leaves out anything Qt does not read as an IPv4 address.
    QHostAddress address(text);
    if (address.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    return address;
}

AlterWriteOffset ParseAlterWriteOffset(const QString &text)
{
    AlterWriteOffset out;
    bool ok = false;
    const int offset = text.toInt(&ok);
    // toInt fails on empty or non-numeric text, so "abc" takes the error branch like an offset
    // outside the stored range. On error, offset keeps its default.
    if (!ok || offset < RecordLayout::kStoredFirst || offset > RecordLayout::kStoredLast)
        out.error = QStringLiteral("alter-write must be a record offset from %1 to %2, not \"%3\"")
                        .arg(RecordLayout::kStoredFirst)
                        .arg(RecordLayout::kStoredLast)
                        .arg(text);
    else
        out.offset = offset;
    return out;
}

namespace {

constexpr int kMaxTerminals = kMaxSimTerminals;

// Built anew on each call. Entries without a value name are plain flags; the order here is the
// order in which the help prints them.
QList<QCommandLineOption> options()
{
    return {
        {QStringLiteral("server"), QStringLiteral("Server to connect to (required)."),
         QStringLiteral("HOST:PORT")},
        {QStringLiteral("terminals"),
         QStringLiteral("Describe each terminal on a line of FILE (see Terminals file below); the "
                        "other options are the defaults its lines may override. Not with --count, "
                        "--source, --mac or --serial-device."),
         QStringLiteral("FILE")},
        {QStringLiteral("count"),
         QStringLiteral("Number of terminals (default 1, or one per --source address)."),
         QStringLiteral("N")},
        {QStringLiteral("source"),
         QStringLiteral("Source address of each terminal, comma separated (default 127.0.0.5, "
                        "127.0.0.6, ...)."),
         QStringLiteral("ADDR[,ADDR...]")},
        {QStringLiteral("size"), QStringLiteral("Display size, 4x16 (default) or 8x20."),
         QStringLiteral("ROWSxCOLS")},
        {QStringLiteral("protocol"),
         QStringLiteral("Protocol mode: the display obeys STX letter data ETX frames.")},
        {QStringLiteral("script"),
         QStringLiteral("Run the script in FILE, or from standard input for -."),
         QStringLiteral("FILE")},
        {QStringLiteral("log-dir"),
         QStringLiteral("Append every byte each terminal receives to DIR/terminal-N-ADDR.log "
                        "(created when missing)."),
         QStringLiteral("DIR")},
        {QStringLiteral("picture-dir"),
         QStringLiteral("Write each picture a terminal's graphic display receives to "
                        "DIR/terminal-N-graphic.pbm and .png (created when missing). Every "
                        "terminal also has a fingerprint module on its biometric port, which "
                        "answers the reader commands (see bio in the script language), unless "
                        "its line in the terminals file lists other devices."),
         QStringLiteral("DIR")},
        {QStringLiteral("config-port"),
         QStringLiteral("Listen on port 23 of each terminal's address for the configuration "
                        "protocol and the set-up menu (port 23 needs root).")},
        {QStringLiteral("record-dir"),
         QStringLiteral("Keep each terminal's configuration record in DIR/config-ADDR.rec (made "
                        "from the default configuration when missing) and the last logo it was "
                        "sent in DIR/logo-ADDR.bin; without it both live in memory."),
         QStringLiteral("DIR")},
        {QStringLiteral("config-password"),
         QStringLiteral("Configuration password (six characters) of a record made anew "
                        "(default 123456); a record file keeps its own."),
         QStringLiteral("TEXT")},
        {QStringLiteral("alter-write"),
         QStringLiteral("A faulty terminal for trying the verification after a write: every "
                        "record written to it is stored with the byte at OFFSET (2 to 258) "
                        "inverted, so reading it back shows that byte different. Needs "
                        "--config-port and a single terminal."),
         QStringLiteral("OFFSET")},
        {QStringLiteral("reconnect-delay"),
         QStringLiteral("Pause before connecting again after the server closed the connection "
                        "or refused it (default 3000)."),
         QStringLiteral("MS")},
        {QStringLiteral("mac"),
         QStringLiteral("MAC of each terminal, comma separated, one per terminal (12 hex digits, "
                        "':' or '-' allowed). Each terminal then takes network configuration "
                        "frames on UDP and TCP port 4444 of its address: a frame with its own MAC "
                        "is applied after a simulated reboot, others are ignored."),
         QStringLiteral("MAC[,MAC...]")},
        {QStringLiteral("net-apply"),
         QStringLiteral("With --mac: an applied configuration also gives the network interface "
                        "that holds the terminal's address the new address, mask and gateway "
                        "(needs root; for lab namespaces, one terminal each).")},
        {QStringLiteral("reboot-ms"),
         QStringLiteral("How long a terminal is away when it restarts: while it applies a "
                        "network configuration, and for a script's reboot without a time "
                        "(default 3000)."),
         QStringLiteral("MS")},
        {QStringLiteral("serial-device"),
         QStringLiteral("Bridge the first terminal's serial port to DEV (a serial device or one "
                        "end of a pty pair): what the host writes to the port goes out of DEV, "
                        "what DEV receives goes back to the host while the port is open."),
         QStringLiteral("DEV")},
        {QStringLiteral("serial-port"),
         QStringLiteral("The serial port the bridge and the scale sit on: h (serial 1, default) "
                        "or r (serial 0)."),
         QStringLiteral("h|r")},
        {QStringLiteral("printer"),
         QStringLiteral("How the printers answer each character printed in protocol mode: ack "
                        "(STX ESC 1 0 0, default), refuse (STX ESC 2 0 0) or silent."),
         QStringLiteral("ack|refuse|silent")},
        {QStringLiteral("scale"),
         QStringLiteral("A scale on the serial port: ENQ is answered with the weight and ETX.")},
        {QStringLiteral("weight"),
         QStringLiteral("The scale's weight text (default \"  1,250 kg\")."),
         QStringLiteral("TEXT")},
        {QStringLiteral("allow-network"),
         QStringLiteral("Accept server and source addresses outside 127.0.0.0/8 (for network "
                        "namespaces made for the purpose).")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")},
    };
}

} // namespace

SimOptions SimOptions::parse(const QStringList &arguments)
{
    SimOptions o;
    QCommandLineParser parser;
    parser.addOptions(options());
    // Unknown options, and options missing their value, stop here with the parser's own message.
    if (!parser.parse(arguments)) {
        o.error = parser.errorText();
        return o;
    }
    // Help is checked before every other rule, so --help works even without --server.
    if (parser.isSet(QStringLiteral("help"))) {
        o.showHelp = true;
        return o;
    }
    // Positional arguments are not used; only the first one is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        o.error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().first();
        return o;
    }
    o.allowNetwork = parser.isSet(QStringLiteral("allow-network"));
    o.protocol = parser.isSet(QStringLiteral("protocol"));
    o.configPort = parser.isSet(QStringLiteral("config-port"));
    o.script = parser.value(QStringLiteral("script"));
    o.logDir = parser.value(QStringLiteral("log-dir"));
    o.pictureDir = parser.value(QStringLiteral("picture-dir"));
    o.terminalsFile = parser.value(QStringLiteral("terminals"));
    // fail stores the message and returns o as filled so far; after a failure only error is
    // meaningful.
    const auto fail = [&o](const QString &message) {
        o.error = message;
        return o;
    };

    if (!parser.isSet(QStringLiteral("server")))
        return fail(QStringLiteral("--server HOST:PORT is required"));
    const QString server = parser.value(QStringLiteral("server"));
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const int port = colon > 0 ? server.mid(colon + 1).toInt(&portOk) : 0;
    const auto host = colon > 0 ? ParseIpv4(server.left(colon)) : std::nullopt;
    if (!host || !portOk || port < 1 || port > 65535)
        return fail(
            QStringLiteral("--server needs an IPv4 address and a port, such as 127.0.0.1:1001, "
                           "not \"%1\"")
                .arg(server));
    o.server = *host;
    o.port = quint16(port);

    // --terminals with an empty value is refused; the options that describe single terminals
    // cannot be given alongside the file.
    if (parser.isSet(QStringLiteral("terminals"))) {
        if (o.terminalsFile.isEmpty())
            return fail(QStringLiteral("--terminals needs a file name"));
        // The file names each terminal's address, MAC and serial device.
        for (const char *other : {"count", "source", "mac", "serial-device"}) {
            if (parser.isSet(QString::fromLatin1(other)))
                return fail(QStringLiteral("--%1 cannot be given with --terminals; the file "
                                           "describes each terminal")
                                .arg(QString::fromLatin1(other)));
        }
    }
    // count stays 0 when --count is absent. The number of terminals then comes from --source, or
    // is one.
    int count = 0;
    if (parser.isSet(QStringLiteral("count"))) {
        bool ok = false;
        count = parser.value(QStringLiteral("count")).toInt(&ok);
        if (!ok || count < 1 || count > kMaxTerminals)
            return fail(QStringLiteral("--count must be from 1 to %1").arg(kMaxTerminals));
    }
    if (parser.isSet(QStringLiteral("source"))) {
        for (const QString &text : parser.value(QStringLiteral("source")).split(QLatin1Char(','))) {
            const auto address = ParseIpv4(text.trimmed());
            if (!address)
                return fail(QStringLiteral("--source: \"%1\" is not an IPv4 address").arg(text));
            // The same address given twice is refused, even in a different spelling, since parsed
            // addresses are compared.
            if (o.sources.contains(*address))
                return fail(QStringLiteral("--source: %1 is given twice").arg(address->toString()));
            o.sources.append(*address);
        }
        // The cap is checked once every address has parsed, so a bad address in a long list is
        // reported before the length.
        if (o.sources.size() > kMaxTerminals)
            return fail(QStringLiteral("--source: at most %1 addresses").arg(kMaxTerminals));
        // When both are given they must agree: --count 3 with two addresses fails.
        if (count != 0 && count != o.sources.size())
            return fail(QStringLiteral("--count %1 does not match the %2 --source addresses")
                            .arg(count)
                            .arg(o.sources.size()));
    } else {
        const quint32 first = QHostAddress(QStringLiteral("127.0.0.5")).toIPv4Address();
        for (int i = 0; i < std::max(count, 1); ++i)
            o.sources.append(QHostAddress(first + quint32(i)));
    }

    // Runs after the defaults are filled in, so default addresses pass the same loopback test as
    // given ones.
    if (!o.allowNetwork) {
        if (!IsLoopbackAddress(o.server))
            return fail(QStringLiteral("refusing server address %1 outside 127.0.0.0/8; give "
                                       "--allow-network to reach it")
                            .arg(o.server.toString()));
        for (const QHostAddress &a : std::as_const(o.sources)) {
            if (!IsLoopbackAddress(a))
                return fail(QStringLiteral("refusing source address %1 outside 127.0.0.0/8; give "
                                           "--allow-network to use it")
                                .arg(a.toString()));
        }
    }

    if (parser.isSet(QStringLiteral("size"))) {
        // Case is ignored, so "8X20" is accepted; without --size, rows and columns keep the
        // SimOptions defaults.
        const QString size = parser.value(QStringLiteral("size")).toLower();
        if (size == QLatin1String("4x16")) {
            o.rows = 4;
            o.columns = 16;
        } else if (size == QLatin1String("8x20")) {
            o.rows = 8;
            o.columns = 20;
        } else {
            return fail(QStringLiteral("--size must be 4x16 or 8x20"));
        }
    }
    if (parser.isSet(QStringLiteral("reconnect-delay"))) {
        bool ok = false;
        o.reconnectDelayMs = parser.value(QStringLiteral("reconnect-delay")).toInt(&ok);
        // The delay must be a whole number of milliseconds from 0 to kMaxScriptMs.
        if (!ok || o.reconnectDelayMs < 0 || o.reconnectDelayMs > kMaxScriptMs)
            return fail(
                QStringLiteral("--reconnect-delay must be from 0 to %1 ms").arg(kMaxScriptMs));
    }
    if (parser.isSet(QStringLiteral("mac"))) {
        for (const QString &text : parser.value(QStringLiteral("mac")).split(QLatin1Char(','))) {
            // normalMac returns an empty string for text it cannot read, which is the failure test
            // here; the normalised form is what gets stored.
            const QString mac = NetConfigListener::normalMac(text.trimmed());
            if (mac.isEmpty())
                return fail(QStringLiteral("--mac: \"%1\" is not a MAC address").arg(text));
            o.macs.append(mac);
        }
        // The MAC list is matched against sources, which are settled above, so this works both
        // with --source and with the --count defaults.
        if (o.macs.size() != o.sources.size())
            return fail(QStringLiteral("--mac needs one MAC per terminal (%1, not %2)")
                            .arg(o.sources.size())
                            .arg(o.macs.size()));
    }
    o.netApply = parser.isSet(QStringLiteral("net-apply"));
    // --net-apply is refused only when neither --mac nor --terminals is given, since a terminals
    // file may supply the MACs.
    if (o.netApply && o.macs.isEmpty() && o.terminalsFile.isEmpty())
        return fail(QStringLiteral("--net-apply needs --mac"));
    if (parser.isSet(QStringLiteral("reboot-ms"))) {
        bool ok = false;
        o.rebootMs = parser.value(QStringLiteral("reboot-ms")).toInt(&ok);
        if (!ok || o.rebootMs < 0 || o.rebootMs > kMaxScriptMs)
            return fail(QStringLiteral("--reboot-ms must be from 0 to %1 ms").arg(kMaxScriptMs));
    }
    o.recordDir = parser.value(QStringLiteral("record-dir"));
    // A given but empty value, as in --record-dir=, is an error; when the option is absent
    // recordDir stays empty.
    if (parser.isSet(QStringLiteral("record-dir")) && o.recordDir.isEmpty())
        return fail(QStringLiteral("--record-dir needs a folder"));
    if (parser.isSet(QStringLiteral("config-password"))) {
        // The password is converted to code page 1252 bytes, and the length check counts those
        // bytes.
        o.configPassword = Cp1252::fromUnicode(parser.value(QStringLiteral("config-password")));
        if (o.configPassword.size() != 6)
            return fail(QStringLiteral("--config-password must be six characters"));
    }
    if (parser.isSet(QStringLiteral("alter-write"))) {
        const AlterWriteOffset altered =
            ParseAlterWriteOffset(parser.value(QStringLiteral("alter-write")));
        // The parser's message starts with the option name, so prefixing "--" reads "--alter-write
        // must be a record offset ...".
        if (!altered.error.isEmpty())
            return fail(QStringLiteral("--") + altered.error);
        if (!o.configPort)
            return fail(QStringLiteral("--alter-write needs --config-port"));
        // One faulty terminal among good ones is what the option is for; the
        // terminals file says it per terminal.
        if (!o.terminalsFile.isEmpty() || o.sources.size() != 1)
            return fail(QStringLiteral("--alter-write is for a single terminal; use alter-write= "
                                       "in the terminals file for several"));
        // Reached only for a single command-line terminal; commandLineUnits copies the offset into
        // that unit.
        o.alteredByte = altered.offset;
    }
    // Empty when the option is absent; unitDefaults clears it again and commandLineUnits gives it
    // back to terminal 1 only.
    o.peripherals.serialDevice = parser.value(QStringLiteral("serial-device"));
    if (parser.isSet(QStringLiteral("serial-device")) && o.peripherals.serialDevice.isEmpty())
        return fail(QStringLiteral("--serial-device needs a device"));
    if (parser.isSet(QStringLiteral("serial-port"))) {
        const QString letter = parser.value(QStringLiteral("serial-port"));
        if (letter != QLatin1String("h") && letter != QLatin1String("r"))
            return fail(QStringLiteral("--serial-port must be h or r"));
        // Stored as the letter itself, 'h' or 'r'.
        o.peripherals.serialLetter = letter.at(0).toLatin1();
    }
    if (parser.isSet(QStringLiteral("printer"))) {
        const QString reply = parser.value(QStringLiteral("printer"));
        using Reply = PeripheralSettings::PrinterReply;
        // Matched exactly and case-sensitively; "ACK" is refused.
        if (reply == QLatin1String("ack"))
            o.peripherals.printerReply = Reply::Acknowledge;
        else if (reply == QLatin1String("refuse"))
            o.peripherals.printerReply = Reply::Refuse;
        else if (reply == QLatin1String("silent"))
            o.peripherals.printerReply = Reply::Silent;
        else
            return fail(QStringLiteral("--printer must be ack, refuse or silent"));
    }
    // A plain flag; --weight is read whether or not --scale is given.
    o.peripherals.scale = parser.isSet(QStringLiteral("scale"));
    if (parser.isSet(QStringLiteral("weight"))) {
        // Converted to code page 1252 bytes like the password; without --weight the default text
        // stays.
        o.peripherals.weight = Cp1252::fromUnicode(parser.value(QStringLiteral("weight")));
        // ETX ends the answer, so the text cannot carry one.
        if (o.peripherals.weight.contains('\x03'))
            return fail(QStringLiteral("--weight cannot contain ETX"));
    }
    // These three values were read near the top, but their empty-value checks run last, after
    // every other check.
    if (parser.isSet(QStringLiteral("script")) && o.script.isEmpty())
        return fail(QStringLiteral("--script needs a file name or -"));
    if (parser.isSet(QStringLiteral("log-dir")) && o.logDir.isEmpty())
        return fail(QStringLiteral("--log-dir needs a folder"));
    if (parser.isSet(QStringLiteral("picture-dir")) && o.pictureDir.isEmpty())
        return fail(QStringLiteral("--picture-dir needs a folder"));
    return o;
}

// Settings every terminal shares. Number 1 and the first source are placeholders that
// commandLineUnits overwrites; with no sources the address falls back to 127.0.0.5. The serial
// device is cleared, so a unit has one only when it is set again.
SimUnitSettings SimOptions::unitDefaults() const
{
    SimUnitSettings u;
    SimTerminalSettings &t = u.terminal;
    t.number = 1;
    t.source = sources.value(0, QHostAddress(QStringLiteral("127.0.0.5")));
    t.server = server;
    t.port = port;
    t.rows = rows;
    t.columns = columns;
    t.protocol = protocol;
    t.reconnectDelayMs = reconnectDelayMs;
    t.logDir = logDir;
    t.recordDir = recordDir;
    t.configPassword = configPassword;
    u.configPort = configPort;
    u.rebootMs = rebootMs;
    u.netApply = netApply;
    u.allowNetwork = allowNetwork;
    u.pictureDir = pictureDir;
    u.devices = peripherals;
    u.devices.serialDevice.clear();
    return u;
}

QList<SimUnitSettings> SimOptions::commandLineUnits() const
{
    QList<SimUnitSettings> units;
    // One unit per source address; numbers start at 1, so the second address becomes terminal 2.
    for (int i = 0; i < sources.size(); ++i) {
        SimUnitSettings u = unitDefaults();
        u.terminal.number = i + 1;
        u.terminal.source = sources.at(i);
        // value(i) yields an empty string when --mac was not given.
        u.terminal.mac = macs.value(i);
        // Copied to every unit, but parse sets it only when there is a single terminal.
        u.terminal.alteredByte = alteredByte;
        // One device can be bridged to one terminal only: the first.
        if (i == 0)
            u.devices.serialDevice = peripherals.serialDevice;
        units.append(u);
    }
    return units;
}

QString SimOptions::helpText()
{
    QString text = QStringLiteral(
        "Usage: varnelo-termsim --server HOST:PORT [options]\n"
        "\n"
        "Plays one or more terminals: each connects to the server from its own address,\n"
        "shows what it receives on a simulated display, records every byte, sends keys\n"
        "and text from a script, and connects again after a pause when the server drops\n"
        "it. Without --script the terminals run until the program is stopped.\n"
        "\n"
        "Options:\n");
    // One-letter names get "-" and longer ones "--", so help prints as "-h, --help"; a value name
    // is appended, as in "--server HOST:PORT".
    for (const QCommandLineOption &option : options()) {
        QStringList names;
        for (const QString &n : option.names())
            names.append((n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n);
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        // Each option takes two lines: its names indented two spaces, its description six.
        text += QStringLiteral("  %1\n      %2\n").arg(left, option.description());
    }
    text += QStringLiteral(
        "\n"
        "Addresses: the server and every source address must lie in 127.0.0.0/8 unless\n"
        "--allow-network is given; a terminal's source address must exist on this host\n"
        "(every 127.x.y.z does on Linux).\n"
        "\n");
    // The terminals file, script language and biometric module sections each come from their own
    // module's help text.
    text += TerminalsFileHelp();
    text += QStringLiteral("\n");
    text += scriptLanguageHelp();
    text += QStringLiteral("\n");
    text += BiometricModule::scriptHelp();
    text += QStringLiteral(
        "\n"
        "Exit status: 0 after quit or when stopped, 1 when an expect timed out,\n"
        "2 for a bad command line, terminals file or script, 3 when a log file, the\n"
        "configuration port, port 4444 or a serial device cannot be opened.\n"
        "\n"
        "Examples:\n"
        "  printf 'expect 127.0.0.5\\nkey f1\\ndump\\nquit\\n' |\n"
        "      varnelo-termsim --server 127.0.0.1:1001 --script -\n"
        "  varnelo-termsim --server 127.0.0.1:1001 --terminals classroom.terminals \\\n"
        "      --script training.script\n");
    return text;
}
