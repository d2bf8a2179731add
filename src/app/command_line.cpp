/*
 * Parses the program's arguments into a CommandLine before QApplication exists. The loop walks the
 * list left to right, handles the program's own options and steps over Qt's. It stops at the first
 * bad argument, leaving a message in error. Checks that involve several options run after the
 * loop. parseMetrics splits the metrics value into address and port, helpText holds the usage
 * text, and argumentsOf turns argv into the list parse expects.
 */
#include "app/command_line.h"

#include "platform/ipv4_text.h"

#include <array>

namespace {

// Qt's own options, which QApplication takes out of the arguments. The line is
// read before QApplication exists (so that --help needs no display); these are
// left for Qt then, those in the first list with the value that follows them.
constexpr std::array<const char *, 14> kQtOptionsWithValue{
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",      "-qwindowgeometry",
    "-geometry", "-qwindowtitle",       "-title",         "-qwindowicon", "-icon",
    "-style",    "-stylesheet",         "-session",       "-display"};
constexpr std::array<const char *, 5> kQtFlags{"-reverse", "-widgetcount", "-nograb", "-dograb",
                                               "-sync"};

// A double-dash argument loses one dash, then must equal the name or start with name plus "=".
// Example: "--style=fusion" becomes "-style=fusion" and matches "-style". "-stylesheet" does not
// match "-style", since it is neither equal nor followed by "=".
template <size_t N> bool oneOf(const std::array<const char *, N> &names, const QString &arg)
{
    for (const char *name : names) {
        // Qt takes "--style" as well as "-style", and "-style=fusion".
        const QString single = QString::fromLatin1(name);
        const QString bare = arg.startsWith(QLatin1String("--")) ? arg.mid(1) : arg;
        if (bare == single || bare.startsWith(single + QLatin1Char('=')))
            return true;
    }
    return false;
}

// "--name VALUE" or "--name=VALUE": true when arg is the option, with value
// (empty when missing) taken and i moved past it.
bool optionValue(const QStringList &arguments, qsizetype &i, const QString &name, QString *value)
{
    const QString &arg = arguments.at(i);
    // The "=" form is tried first. A name at the end of the list yields an empty value, so "--dir"
    // alone or "--port=" reaches the caller's error branch.
    if (arg.startsWith(name + QLatin1Char('='))) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    if (arg != name)
        return false;
    *value = i + 1 < arguments.size() ? arguments.at(++i) : QString();
    return true;
}

// A TCP port number 1-65535, or 0.
quint16 portNumber(const QString &text)
{
    // Non-digits, "0" and values above 65535 all give 0. Example: "70000" parses but fails the
    // range, so callers treat 0 as invalid input.
    bool ok = false;
    const uint port = text.toUInt(&ok);
    return ok && port >= 1 && port <= 65535 ? quint16(port) : quint16(0);
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    // Index 0, the program name, is skipped. optionValue advances i past a separate value without
    // looking at it, so "--dir --demo" takes "--demo" as the folder.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            result.showVersion = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.showHelp = true;
        } else if (arg == QLatin1String("--demo")) {
            result.demo = true;
        } else if (arg == QLatin1String("--headless")) {
            result.headless = true;
        } else if (QString value; optionValue(arguments, i, QStringLiteral("--dir"), &value)) {
            if (value.isEmpty()) {
                result.error = QStringLiteral("--dir needs a folder");
                return result;
            }
            result.dir = value;
        } else if (optionValue(arguments, i, QStringLiteral("--port"), &value)) {
            // A repeated option overwrites the earlier one: "--port 8080 --port 9090" keeps 9090.
            result.port = portNumber(value);
            if (result.port == 0) {
                result.error = QStringLiteral("--port needs a port number from 1 to 65535, not \"%1\"")
                                   .arg(value);
                return result;
            }
        } else if (optionValue(arguments, i, QStringLiteral("--metrics"), &value)) {
            if (!parseMetrics(value, &result))
                return result;
        } else if (optionValue(arguments, i, QStringLiteral("--ping"), &value)) {
            result.ping = value;
            if (result.ping.isEmpty()) {
                result.error = QStringLiteral("--ping needs an address");
                return result;
            }
        } else if (oneOf(kQtOptionsWithValue, arg)) {
            // Without "=" the following argument is Qt's value and is skipped too. "-platform
            // offscreen" consumes two entries, "-platform=offscreen" one.
            if (!arg.contains(QLatin1Char('=')))
                ++i;
        } else if (oneOf(kQtFlags, arg)) {
            continue;
        } else if (arg.startsWith(QLatin1Char('-'))) {
            result.error = QStringLiteral("unknown option: ") + arg;
            return result;
        } else {
            result.error = QStringLiteral("unexpected argument: ") + arg;
            return result;
        }
    }
    // These checks run after the loop, so "--port 1 --headless" is accepted in either order.
    // Combining demo with headless sets an error and returns the result as it stands.
    if (!result.headless && (result.port != 0 || result.metricsPort != 0)) {
        result.error = QStringLiteral("--port and --metrics go with --headless");
        return result;
    }
    if (result.headless && result.demo)
        result.error = QStringLiteral("--demo shows the window; it does not go with --headless");
    return result;
}

bool CommandLine::parseMetrics(const QString &value, CommandLine *result)
{
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    const QString host = colon < 0 ? QString() : value.left(colon);
    const QString portText = colon < 0 ? value : value.mid(colon + 1);
    // The port is checked before the host, so a bad port reports the whole value.
    result->metricsPort = portNumber(portText);
    if (result->metricsPort == 0) {
        result->error = QStringLiteral("--metrics needs [ADDRESS:]PORT with a port from 1 to "
                                       "65535, not \"%1\"")
                            .arg(value);
        return false;
    }
    // An empty host, as in "9464" or ":9464", or "localhost" means the IPv4 loopback address, not
    // every interface.
    if (host.isEmpty() || host == QLatin1String("localhost")) {
        result->metricsAddress = QHostAddress(QHostAddress::LocalHost);
        return true;
    }
    // Any other host must be a dotted IPv4 address. Names other than localhost are rejected.
    const std::optional<quint32> address = parseIpv4(host);
    if (!address) {
        result->error =
            QStringLiteral("--metrics: \"%1\" is not an IPv4 address such as 127.0.0.1 or 0.0.0.0")
                .arg(host);
        return false;
    }
    result->metricsAddress = QHostAddress(*address);
    return true;
}

QString CommandLine::helpText()
{
    // The rules this text states, such as --port and --metrics needing --headless, are enforced in
    // parse, so the two must change together.
    return QStringLiteral(
        "Usage: varnelo [--dir DIR] [--demo] [--ping ADDRESS] [--version] [--help]\n"
        "       varnelo --headless [--dir DIR] [--port N] [--metrics [ADDRESS:]PORT]\n"
        "\n"
        "Installs, tests and configures networked microterminals: terminals connect\n"
        "to its server (TCP port 1001 unless set otherwise), it lists them, echoes\n"
        "their keys and tests their peripherals, and it configures them over the\n"
        "network.\n"
        "\n"
        "  --dir DIR   program folder: the settings file varnelo.ini, the logs and\n"
        "              every file the program keeps go there (created when missing;\n"
        "              default: ~/.local/share/varnelo/ for an installed program,\n"
        "              else the folder of the executable)\n"
        "  --demo      show the program at work: the server starts by itself on a\n"
        "              free port and three simulated terminals on 127.0.0.11 to\n"
        "              127.0.0.13 connect, type keys now and then and answer the\n"
        "              tests; nothing leaves this computer. The settings live in a\n"
        "              new temporary folder (or in DIR with --dir), so your own are\n"
        "              left alone. Loopback has no ARP, so the grid shows MAC.DESC\n"
        "              where a real terminal's MAC would be\n"
        "  --headless  run without a window, for a production line or a site\n"
        "              server: the terminal server starts at once, greets and\n"
        "              polls terminals as the window does and writes Log.txt and\n"
        "              Log.csv; every event is printed on standard output as one\n"
        "              JSON object per line. SIGTERM or Ctrl+C closes every\n"
        "              connection and writes the logs. Needs no display\n"
        "  --port N    with --headless: listen on port N instead of the settings'\n"
        "  --metrics [ADDRESS:]PORT\n"
        "              with --headless: serve /metrics in Prometheus' text format\n"
        "              over HTTP. A bare PORT listens on 127.0.0.1 only; to be\n"
        "              scraped from other machines write the address out, for\n"
        "              example 0.0.0.0:9464\n"
        "  --ping ADDRESS\n"
        "              send one ICMP echo to ADDRESS the way the status poll does,\n"
        "              print the reply and exit: 0 answered, 1 no answer, 3 this\n"
        "              user may not send echoes (the reason is printed); shows\n"
        "              whether the program's ping works here, without a display\n"
        "  --version   print the version and exit\n"
        "  --help      print this text and exit\n"
        "\n"
        "Qt's own options (-platform NAME, -style NAME ...) are accepted too.\n"
        "--help, --version and --ping need no display.\n");
}

QStringList CommandLine::argumentsOf(int argc, const char *const *argv)
{
    // Every argc entry is decoded with the local 8-bit encoding, program name included, and parse
    // skips it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
