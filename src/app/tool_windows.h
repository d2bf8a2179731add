#pragma once
// The tool windows opened from the main window's menus: each is made the first
// time it is asked for and afterwards only brought to the front. A window that
// deletes itself when closed (the configuration window) is simply made anew.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class ToolWindows
{
public:
    enum class Tool
    {
        UdpConfig,
        TcpConfig,
        ConfigTerm,
        Arp,
        BatchConfig,
        Count
    };
    using Factory = std::function<QWidget *()>;

    ToolWindows() = default;
    ToolWindows(const ToolWindows &) = delete;
    ToolWindows &operator=(const ToolWindows &) = delete;
    ~ToolWindows() { destroyAll(); }

    // The window that exists for the tool, or null.
    [[nodiscard]] QWidget *existing(Tool tool) const;
    // Brings the existing window to the front, or makes one with make() and
    // shows it. Null when there is none and make gives none.
    QWidget *show(Tool tool, const Factory &make);
    // Frees every window that exists (the main window is closing).
    void destroyAll();

private:
    std::array<QPointer<QWidget>, static_cast<size_t>(Tool::Count)> m_windows;
};
