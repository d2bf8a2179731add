#pragma once
// The main window's handling of what terminals send, its reachability poll
// and its log exports, with the panels they use: made by the window, which
// places the panels, and wired to the widgets here.

#include "app/error_list_panel.h"
#include "app/main_message_view.h"
#include "app/reception_panel.h"

#include <functional>
#include <memory>

class IniProfile;
class LogExports;
class MessageHandler;
class QTimer;
class ServerView;
class StatusPoller;
class TerminalServer;
struct MainMenu;
struct Platform;
struct SessionState;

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
        TerminalServer &server;
        ServerView &serverView;
        SessionState &session;
        IniProfile &settings;
        const Platform &platform;
        QTimer &tmStatus;
        const MainMenu &menu;
        MessagePanels panels;
        std::function<void(bool)> setWindowWide;
    };

    explicit MessageComponents(Parts parts);
    ~MessageComponents();

    [[nodiscard]] MessageHandler &handler() { return *m_handler; }
    [[nodiscard]] StatusPoller &poller() { return *m_poller; }
    [[nodiscard]] LogExports &logs() { return *m_logs; }
    [[nodiscard]] MainMessageView &view() { return m_view; }

private:
    void connectWidgets(const MainMenu &menu, QTimer &tmStatus);

    MainMessageView m_view;
    MemoPopup m_memoPopup;
    std::unique_ptr<MessageHandler> m_handler;
    std::unique_ptr<StatusPoller> m_poller;
    std::unique_ptr<LogExports> m_logs;
};
