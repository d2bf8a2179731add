#pragma once
// The program's own command line: --dir DIR, --demo, --version, --help.

#include <QString>
#include <QStringList>

struct CommandLine
{
    QString dir;       // program folder given with --dir, empty when not given
    bool demo = false; // start with simulated terminals on loopback
    bool showVersion = false;
    bool showHelp = false;
    QString error; // set when the arguments cannot be understood

    static CommandLine parse(const QStringList &arguments);
    static QString helpText();
};
