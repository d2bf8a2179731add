/*
 * Each call appends what was asked for to calls before answering, so a refused start is still
 * recorded; only startFails decides the result.
 */
#include "harness/fake_desktop.h"

bool FakeDesktop::openFolder(const QString &folder)
{
    calls.append({DesktopCall::Kind::OpenFolder, folder});
    return !startFails;
}

bool FakeDesktop::openFile(const QString &file)
{
    calls.append({DesktopCall::Kind::OpenFile, file});
    return !startFails;
}

bool FakeDesktop::runTool(Tool tool)
{
    calls.append({DesktopCall::Kind::RunTool, QString(), tool});
    return !startFails;
}
