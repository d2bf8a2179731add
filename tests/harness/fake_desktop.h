#pragma once
// A Desktop for tests: records every folder, file and tool asked for, starts
// nothing. Starting can be made to fail.

#include "platform/desktop.h"

#include <QList>
#include <QString>

struct DesktopCall
{
    enum class Kind
    {
        OpenFolder,
        OpenFile,
        RunTool
    };
    Kind kind = Kind::OpenFolder;
    QString path; // the folder or file; empty for a tool
    Desktop::Tool tool = Desktop::Tool::DeviceManager;

    bool operator==(const DesktopCall &) const = default;
};

class FakeDesktop final : public Desktop
{
public:
    bool openFolder(const QString &folder) override;
    bool openFile(const QString &file) override;
    bool runTool(Tool tool) override;

    QList<DesktopCall> calls;
    // Nothing starts: every call returns false.
    bool startFails = false;
};
