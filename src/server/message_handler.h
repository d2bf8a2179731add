#pragma once
// Everything the main window does with the bytes a terminal sends, decided in
// one read handler in a fixed order: biometric filter, raw loop-back,
// fingerprint capture, the "#F_OK" read trigger, serial loop-back capture,
// printer replies, echo to the print port, and otherwise display in the memo
// and echo of the keys to the terminal's display. The reception controls
// (cbRecebe, edTerminador) live here too.

#include "server/message_state.h"
#include "server/terminal_reader.h"

#include <QByteArray>
#include <QString>
#include <functional>

class Clock;
class ErrorListView;
class ReceptionView;
class ServerView;
class TerminalServer;
struct SessionState;

// Where the peripheral tests plug into the read handler; an empty hook does nothing.
struct MessageHooks
{
    // The biometric monitor's receive routine: what it returns replaces the data.
    std::function<QByteArray(const QString &address, const QByteArray &data)> biometricReceive;
    // The fingerprint image text (from after "FINGER_init01:").
    std::function<void(const QByteArray &imageText)> fingerprintImage;
    std::function<void()> sbLerClick;      // next fingerprint read
    std::function<void()> BtEnviaClick;    // a weight request
    std::function<void()> imprimeParalela; // the "Imprime Paralela" print
};

class MessageHandler final : public TerminalReader
{
public:
    static const QByteArray kFingerInit;    // "FINGER_init01:"
    static const QByteArray kFingerStop;    // "FINGER_stop01."
    static const QByteArray kFingerReady;   // "#F_OK\r"
    static const QString kReceivedCountTag; // "TCP-IP:"

    struct Parts
    {
        TerminalServer &server;
        ServerView &view;
        ReceptionView &reception;
        ErrorListView &errors;
        SessionState &session;
        const Clock &clock;
    };

    explicit MessageHandler(Parts parts);

    void ServidorClientRead(TerminalConnection &connection, const QString &address,
                            const QByteArray &data) override;

    // "Recebe Dados" clicked, and edTerminador changed.
    void cbRecebeClick();
    void edTerminadorChange();

    [[nodiscard]] MessageState &state() { return m_state; }
    [[nodiscard]] MessageHooks &hooks() { return m_hooks; }

private:
    void fingerprintCapture(const QByteArray &data);
    void serialCapture(const QByteArray &data);
    void printerReplies(const QByteArray &data);
    void displayAndEcho(const QString &address, QByteArray data);
    void display(const QString &address, const QByteArray &data);
    void codeCheck(const QString &address, const QByteArray &data);
    [[nodiscard]] EchoOptions echoOptions() const;
    [[nodiscard]] QByteArray printPortLetter() const;

    TerminalServer &m_server;
    ServerView &m_view;
    ReceptionView &m_reception;
    ErrorListView &m_errors;
    SessionState &m_session;
    const Clock &m_clock;
    MessageState m_state;
    MessageHooks m_hooks;
};
