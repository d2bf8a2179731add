#pragma once
// The program's own command line: --dir DIR, --version, --help.

#include <QString>
#include <QStringList>

struct CommandLine
{
    QString dir;          // program folder given with --dir, empty when not given
    bool showVersion = false;
    bool showHelp = false;
    QString error;        // set when the arguments cannot be understood

    static CommandLine parse(const QStringList &arguments);
    static QString helpText();
};
