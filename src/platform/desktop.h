#pragma once
// What the program asks of the PC's desktop: show a folder, open a file with
// its usual program, start one of the system's tools. The desktop programs
// outlive the call and are never waited for; a missing one does nothing and
// the call says that nothing was started.

#include <QString>

class Desktop
{
public:
    enum class Tool
    {
        DeviceManager,      // the PC's hardware and its drivers
        NetworkConnections, // the PC's network adapters and their settings
    };

    virtual ~Desktop() = default;
    virtual bool openFolder(const QString &folder) = 0;
    virtual bool openFile(const QString &file) = 0;
    virtual bool runTool(Tool tool) = 0;
};

// Folders and files go to xdg-open; the tools are the first desktop program of
// their kind that is installed.
class SystemDesktop final : public Desktop
{
public:
    bool openFolder(const QString &folder) override;
    bool openFile(const QString &file) override;
    bool runTool(Tool tool) override;
};
