#pragma once
// The main window's peripheral tests (display tests, outputs and the command
// console) with their view: made by the window after the message handling,
// and wired to the widgets here.

#include "app/main_peripheral_view.h"

#include <QObject>
#include <memory>

class CommandConsole;
class DisplayTests;
class IniProfile;
class MessageHandler;
class OutputControl;
class QTimer;
class ServerView;
class TerminalServer;
struct MainMenu;
struct Platform;
struct SessionState;

class PeripheralComponents
{
public:
    struct Parts
    {
        TerminalServer &server;
        ServerView &serverView;
        MessageHandler &messages;
        SessionState &session;
        IniProfile &settings;
        const Platform &platform;
        QTimer &tmPeriferico;
        const MainMenu &menu;
        MainPeripheralView::Widgets widgets;
    };

    explicit PeripheralComponents(Parts parts);
    ~PeripheralComponents();

    [[nodiscard]] DisplayTests &display() { return *m_display; }
    [[nodiscard]] OutputControl &outputs() { return *m_outputs; }
    [[nodiscard]] CommandConsole &console() { return *m_console; }
    [[nodiscard]] MainPeripheralView &view() { return m_view; }

private:
    void connectWidgets(const MainMenu &menu, QTimer &tmPeriferico, QCheckBox *cbProtocolo,
                        QPlainTextEdit *mmDados);

    MainPeripheralView m_view;
    std::unique_ptr<CommandConsole> m_console;
    std::unique_ptr<OutputControl> m_outputs;
    std::unique_ptr<DisplayTests> m_display;
    // Event filters of the console box and the memo.
    std::unique_ptr<QObject> m_commandKeys;
    std::unique_ptr<QObject> m_memoKeys;
};
