#include "app/command_line.h"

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
        } else if (arg.startsWith(QLatin1Char('-'))) {
            // Qt's own options (-platform, -style ...) were already taken by QApplication.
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
        "Usage: varnelo [--dir DIR] [--demo] [--version] [--help]\n"
        "\n"
        "Installs, tests and configures networked microterminals.\n"
        "\n"
        "  --dir DIR   program folder: the settings file varnelo.ini, the logs and\n"
        "              every file the program keeps go there (created when missing;\n"
        "              default: the folder of the executable)\n"
        "  --demo      show the program at work: the server starts by itself on a\n"
        "              free port and three simulated terminals on 127.0.0.11 to\n"
        "              127.0.0.13 connect, type keys now and then and answer the\n"
        "              tests; nothing leaves this computer. The settings live in a\n"
        "              new temporary folder (or in DIR with --dir), so your own are\n"
        "              left alone. Loopback has no ARP, so the grid shows MAC.DESC\n"
        "              where a real terminal's MAC would be\n"
        "  --version   print the version and exit\n"
        "  --help      print this text and exit\n");
}
