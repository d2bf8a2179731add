#pragma once
// The program's own command line: --dir DIR, --demo, --headless with --port
// and --metrics, --ping ADDRESS, --version, --help.

#include <QHostAddress>
#include <QString>
#include <QStringList>

struct CommandLine
{
    QString dir;       // program folder given with --dir, empty when not given
    bool demo = false; // start with simulated terminals on loopback
    bool headless = false; // no window: server, poll and logs only
    quint16 port = 0;      // --port: the server's port instead of the settings' (0: theirs)
    // --metrics: where /metrics is served (port 0: not served). A bare port
    // binds to 127.0.0.1; any other address must be written out.
    QHostAddress metricsAddress;
    quint16 metricsPort = 0;
    QString ping;      // address given with --ping: one echo, then exit
    bool showVersion = false;
    bool showHelp = false;
    QString error; // set when the arguments cannot be understood

    // arguments[0] is the program; Qt's own options (-platform, -style ...) are
    // skipped, so the line can be read before QApplication takes them out.
    static CommandLine parse(const QStringList &arguments);
    // main()'s arguments as text, before any QApplication exists.
    static QStringList argumentsOf(int argc, const char *const *argv);
    static QString helpText();

private:
    // "[ADDRESS:]PORT" of --metrics into result; false with result->error set.
    static bool parseMetrics(const QString &value, CommandLine *result);
};
