#pragma once
// The display tests and the periodic peripheral timer: "Enviar" (console
// command, weight request or the memo's text), "Limpar Display", the periodic
// tests "Teste Display", "Teste Serial" and the relay kit, which tmPeriferico
// runs on every connected terminal, its period, and the serial port choice
// "Seleciona Porta COM 0".

#include "server/peripheral_test_events.h"

#include <QByteArray>
#include <QString>
#include <functional>

class Clock;
class CommandConsole;
class IniProfile;
class OutputControl;
class PeripheralView;
class Prompts;
class QTimer;
class ServerView;
class TerminalServer;
struct SessionState;

class DisplayTests
{
public:
    static const QString kDefaultText; // "TESTE DE DISPLAY"
    static const QString kPeriodCaption;
    static const QString kPeriodPrompt;

    struct Parts
    {
        TerminalServer &server;
        ServerView &memo;
        PeripheralView &view;
        SessionState &session;
        CommandConsole &console;
        OutputControl &outputs;
        QTimer &tmPeriferico;
        Prompts &prompts;
        IniProfile &settings;
        const Clock &clock;
    };

    // Tests of later features that plug into "Enviar" and the periodic tick; an
    // empty hook does nothing.
    struct Hooks
    {
        std::function<void()> weightRequest; // "Enviar" with "Balança" ticked
        // The protocol-mode print step, run by a tick with no periodic test
        // ticked; it re-arms or stops tmPeriferico itself.
        std::function<void()> printStep;
    };

    enum class PeriodicBox
    {
        Display, // cbTimerDisplay
        Serial,  // cbTimerSerial
    };

    explicit DisplayTests(Parts parts);

    void BtEnviaClick();
    void btLimpaDisplayClick();
    void cbTimerDisplayClick(PeriodicBox box, bool ticked);
    void tmPerifericoTimer();
    void TestePerifrico1Click();
    void cbCOM0Click();

    [[nodiscard]] Hooks &hooks() { return m_hooks; }
    // "L" or "D" after the first tick, 0 before.
    [[nodiscard]] char kitToggle() const { return m_kitToggle; }

private:
    // What one terminal is sent on a tick, and which test that is.
    struct PeriodicSend
    {
        QByteArray bytes;
        PeripheralTestEvents::Test test;
        QString detail;
    };
    [[nodiscard]] PeriodicSend periodicMessage();

    TerminalServer &m_server;
    ServerView &m_memo;
    PeripheralView &m_view;
    SessionState &m_session;
    CommandConsole &m_console;
    OutputControl &m_outputs;
    QTimer &m_tmPeriferico;
    Prompts &m_prompts;
    IniProfile &m_settings;
    const Clock &m_clock;
    Hooks m_hooks;
    char m_kitToggle = 0;
};
