#include "app/command_line.h"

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

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            result.showVersion = true;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            result.showHelp = true;
        } else if (arg == QLatin1String("--demo")) {
            result.demo = true;
        } else if (arg == QLatin1String("--dir")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                result.error = QStringLiteral("--dir needs a folder");
                return result;
            }
            result.dir = arguments.at(++i);
        } else if (arg.startsWith(QLatin1String("--dir="))) {
            result.dir = arg.mid(6);
            if (result.dir.isEmpty()) {
                result.error = QStringLiteral("--dir needs a folder");
                return result;
            }
        } else if (arg == QLatin1String("--ping") || arg.startsWith(QLatin1String("--ping="))) {
            result.ping = arg.contains(QLatin1Char('='))
                              ? arg.mid(7)
                              : (i + 1 < arguments.size() ? arguments.at(++i) : QString());
            if (result.ping.isEmpty()) {
                result.error = QStringLiteral("--ping needs an address");
                return result;
            }
        } else if (oneOf(kQtOptionsWithValue, arg)) {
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
    return result;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: varnelo [--dir DIR] [--demo] [--ping ADDRESS] [--version] [--help]\n"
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
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
