#pragma once
// The main window's face of what terminals send, of the reachability poll and
// of the log exports: the panels and the view over them, made by the window,
// which places the panels, and their widgets wired to the core's handlers.

#include "app/error_list_panel.h"
#include "app/main_message_view.h"
#include "app/reception_panel.h"

#include <functional>
#include <memory>

class VarneloCore;
struct MainMenu;

struct MessagePanels
{
    ReceptionPanel reception;
    ErrorListPanel errors;
    MemoPopup memo;

    // The panels, parented to parent; the memo gets its pop-up menu.
    static MessagePanels build(QWidget *parent, QWidget *memo);
};

class MessageComponents
{
public:
    struct Parts
    {
        const MainMenu &menu;
        MessagePanels panels;
        std::function<void(bool)> setWindowWide;
    };

    explicit MessageComponents(Parts parts);
    ~MessageComponents();

    // The widgets to the core's read handler, poll and log exports, once the
    // core has been attached to this view.
    void connectTo(VarneloCore &core, const MainMenu &menu);

    [[nodiscard]] MainMessageView &view() { return m_view; }

private:
    MainMessageView m_view;
    MemoPopup m_memoPopup;
};
