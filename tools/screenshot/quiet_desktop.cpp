/*
 * Records every folder, file and tool request in m_asked, in order, and reports each as not opened
 * by returning false.
 */
#include "quiet_desktop.h"

bool QuietDesktop::openFolder(const QString &folder)
{
    m_asked.append(folder);
    return false;
}

bool QuietDesktop::openFile(const QString &file)
{
    m_asked.append(file);
    return false;
}

bool QuietDesktop::runTool(Tool tool)
{
    m_asked.append(QStringLiteral("tool %1").arg(int(tool)));
    return false;
}
