/*
 * Points the program and temporary folders at two fresh temporary directories, each path ending in
 * a slash, and writes the settings file under a [Config] header.
 */
#include "harness/test_folders.h"

#include <QFile>

TestFolders::TestFolders()
{
    m_folders.program = m_program.path() + QLatin1Char('/');
    m_folders.temp = m_temp.path() + QLatin1Char('/');
}

bool TestFolders::writeConfig(const QByteArray &lines) const
{
    QFile settings(m_folders.settingsFile());
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = "[Config]\r\n" + lines;
    return settings.write(text) == text.size();
}
