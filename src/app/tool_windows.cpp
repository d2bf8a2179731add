/*
 * Keeps one QPointer per tool, so a window deleted elsewhere reads as null and the next show()
 * makes it again.
 */
#include "app/tool_windows.h"

QWidget *ToolWindows::existing(Tool tool) const
{
    return m_windows.at(static_cast<size_t>(tool)).data();
}

QWidget *ToolWindows::show(Tool tool, const Factory &make)
{
    QPointer<QWidget> &slot = m_windows.at(static_cast<size_t>(tool));
    if (!slot) {
        if (!make)
            return nullptr;
        slot = make();
        if (!slot)
            return nullptr;
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

void ToolWindows::destroyAll()
{
    for (QPointer<QWidget> &window : m_windows) {
        // After destroyAll every slot is empty, so a later show() makes fresh windows.
        delete window.data();
        window.clear();
    }
}
