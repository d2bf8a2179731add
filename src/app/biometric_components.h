#pragma once
// The biometric test and monitoring mode joined to the main window: the reader
// buttons, the fingerprint window, the monitoring window with its grid, and the
// hooks through which the server, the read handler and the status poll reach
// them.

#include "app/biometric_panel.h"

#include <memory>

class BiometricMonitor;
class BiometricReader;
class MessageHandler;
class StatusPoller;
class TerminalServer;
class TfmBiometrico;
class TfmFinger;
struct Platform;
struct SessionState;

class BiometricComponents
{
public:
    struct Parts
    {
        QWidget &mainWindow;
        BiometricPanel panel;
        TerminalServer &server;
        MessageHandler &messages;
        StatusPoller &poller;
        SessionState &session;
        const Platform &platform;
        TfmFinger &finger;
        TfmBiometrico &biometrico;
    };

    explicit BiometricComponents(Parts parts);
    ~BiometricComponents();

    // cbBiometrico: monitoring mode on or off.
    void cbBiometricoClick();

    [[nodiscard]] BiometricReader &reader() { return *m_reader; }
    [[nodiscard]] BiometricMonitor &monitor() { return *m_monitor; }

private:
    QWidget &m_mainWindow;
    BiometricPanel m_panel;
    TerminalServer &m_server;
    MessageHandler &m_messages;
    StatusPoller &m_poller;
    TfmBiometrico &m_biometrico;
    std::unique_ptr<BiometricReader> m_reader;
    std::unique_ptr<BiometricMonitor> m_monitor;
};
