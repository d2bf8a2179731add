#pragma once
// A throw-away program folder and private temporary folder for one test, and
// the settings file the program finds there at start.

#include "platform/folders.h"

#include <QByteArray>
#include <QTemporaryDir>

class TestFolders
{
public:
    TestFolders();

    [[nodiscard]] bool valid() const { return m_program.isValid() && m_temp.isValid(); }
    [[nodiscard]] const Folders &folders() const { return m_folders; }
    // Writes varnelo.ini: a [Config] section holding lines (key=value, each ending CR LF).
    [[nodiscard]] bool writeConfig(const QByteArray &lines) const;

private:
    QTemporaryDir m_program;
    QTemporaryDir m_temp;
    Folders m_folders;
};
