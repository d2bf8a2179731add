#pragma once
// Where the program keeps its files: the program folder (settings, logs and the
// files the technician keeps) and a private temporary folder.

#include <QString>

struct Folders
{
    QString program; // ends in '/'
    QString temp;    // ends in '/'; private to the user (mode 0700)
    QString error;   // why the program folder could not be had; empty when fine
    // Set when this run may not change the settings file (another Varnelo
    // holds the program folder): a private copy of it that the run reads and
    // writes instead.
    QString settingsCopy;
    QString settingsFile() const
    {
        return settingsCopy.isEmpty() ? program + QStringLiteral("varnelo.ini") : settingsCopy;
    }

    // The program folder is dirOption when given (made absolute, created when
    // missing), else the executable's folder, except for an installed program
    // (its folder is named bin), whose folder is $XDG_DATA_HOME/varnelo
    // (~/.local/share/varnelo), created when missing. The temporary folder is
    // $XDG_RUNTIME_DIR/varnelo/ when that variable names a directory, else
    // /tmp/varnelo-<uid>/, created with mode 0700; a path that exists but is a
    // symlink, not a directory, not owned by this user or open to group or
    // others is refused and the program folder is used instead. When the
    // program folder cannot be created, program and temp are empty and error
    // says why.
    static Folders make(const QString &dirOption);
    // The program folder without --dir: dataHome/varnelo when the executable's
    // folder is named bin, else that folder itself.
    [[nodiscard]] static QString defaultProgramFolder(const QString &executableDir,
                                                      const QString &dataHome);
};
