#pragma once
// The program's own command line: --dir DIR, --demo, --ping ADDRESS, --version, --help.

#include <QString>
#include <QStringList>

struct CommandLine
{
    QString dir;       // program folder given with --dir, empty when not given
    bool demo = false; // start with simulated terminals on loopback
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
};
