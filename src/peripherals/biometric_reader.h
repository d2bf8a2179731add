#pragma once
// The reader buttons of the tab "Biometrico" (Habilita, Desabilita, Reset,
// Ler), told apart by caption, and the fingerprint image the read handler
// hands back after "Ler".

#include <QString>

class Clock;
class TerminalServer;
class TfmFinger;
struct MessageState;

class BiometricReader
{
public:
    static const QString kHabilita;
    static const QString kDesabilita;
    static const QString kReset;
    static const QString kLer;

    struct Parts
    {
        TerminalServer &server;
        MessageState &messages; // FingerCapture, FingerBuffer, FingerLastTime
        const Clock &clock;
        TfmFinger &finger;
    };

    explicit BiometricReader(Parts parts);

    // One handler for the four buttons; an unknown caption sends nothing.
    void sbHabilitaBioClick(const QString &caption);
    // The bytes after "FINGER_init01:".
    void fingerprintImage(const QByteArray &data);

private:
    TerminalServer &m_server;
    MessageState &m_messages;
    const Clock &m_clock;
    TfmFinger &m_finger;
};
