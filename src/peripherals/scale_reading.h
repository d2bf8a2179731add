#pragma once
// Reading a scale on a serial port of the selected terminal: "Balança" turns
// "Enviar" (and the terminal's Enter key) into a weight request, ENQ to the
// scale's port, whose answer the read handler shows.

class Clock;
class PeripheralTestsView;
class PeripheralView;
class ServerView;
class TerminalServer;
struct MessageState;
struct SessionState;

class ScaleReading
{
public:
    struct Parts
    {
        TerminalServer &server;
        ServerView &memo;
        PeripheralView &view;
        PeripheralTestsView &tests;
        SessionState &session;
        MessageState &messages;
        const Clock &clock;
    };

    explicit ScaleReading(Parts parts);

    void cbBalancaClick();
    // "Enviar" with an empty console box and "Balança" ticked.
    void weightRequest();

private:
    TerminalServer &m_server;
    ServerView &m_memo;
    PeripheralView &m_view;
    PeripheralTestsView &m_tests;
    SessionState &m_session;
    MessageState &m_messages;
    const Clock &m_clock;
};
