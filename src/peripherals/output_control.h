#pragma once
// The terminal's outputs: the LED and relay buttons of the tab "Acionamento",
// the periodic relay-kit test "Kit Acionamento" with the question of where the
// kit is wired, and the command mode switch cbProtocolo, which decides which
// controls the window offers and how the port letter is written.

#include "peripherals/commands.h"

#include <QByteArray>

class PeripheralView;
class Prompts;
class QTimer;
class TerminalServer;
struct MessageState;
struct SessionState;

class OutputControl
{
public:
    static const QString kKitCaption;  // "Kit Acionamento"
    static const QString kKitQuestion; // the Yes/No question of the kit wiring
    static const QString kKitTerminator;

    struct Parts
    {
        TerminalServer &server;
        PeripheralView &view;
        SessionState &session;
        MessageState &messages; // KitOnConverter
        QTimer &tmPeriferico;
        Prompts &prompts;
    };

    explicit OutputControl(Parts parts);

    void outputClick(Commands::OutputCode code);
    void btVermelhoClick() { outputClick(Commands::OutputCode::Vermelho); }
    void btVerdeClick() { outputClick(Commands::OutputCode::Verde); }
    void btAmareloClick() { outputClick(Commands::OutputCode::Amarelo); }
    void btLilasClick() { outputClick(Commands::OutputCode::Lilas); }
    void btAcendeClick() { outputClick(Commands::OutputCode::Acende); }
    void btApagaClick() { outputClick(Commands::OutputCode::Apaga); }

    void cbKitClick();
    void cbProtocoloClick();

    // The kit frame of a periodic tick for the given toggle letter.
    [[nodiscard]] QByteArray kitFrame(char toggle) const;

private:
    void applyPortLetter();

    TerminalServer &m_server;
    PeripheralView &m_view;
    SessionState &m_session;
    MessageState &m_messages;
    QTimer &m_tmPeriferico;
    Prompts &m_prompts;
};
