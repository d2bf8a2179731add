#pragma once
// Where the program keeps its files: the program folder (settings, logs and the
// files the technician keeps) and a private temporary folder.

#include <QString>

struct Folders
{
    QString program; // ends in '/'
    QString temp;    // ends in '/'; private to the user (mode 0700)
    QString settingsFile() const { return program + QStringLiteral("varnelo.ini"); }

    // The program folder is dirOption when given (created when missing), else
    // the executable's folder. The temporary folder is $XDG_RUNTIME_DIR/varnelo/
    // when that exists, else /tmp/varnelo-<uid>/, created with mode 0700; a path
    // that exists but is not a private directory of ours is refused and the
    // program folder is used instead. Nothing on failure to create the program
    // folder: error() then says why.
    static Folders make(const QString &dirOption);
    QString error;
};
