#pragma once
// Everything the program keeps and runs besides its windows: the settings
// file, the session's shared state, the ARP table, the log, the timers, the
// terminal server with its read handler and status poll, and the log exports.
// main() builds one and hands it to the face it runs with (the main window or
// the headless monitor), which attaches its views and shows what happens.

#include "core/main_settings.h"
#include "network/arp_mac_table.h"
#include "network/config_term_state.h"
#include "platform/ini_profile.h"
#include "platform/platform.h"
#include "report/session_journal.h"
#include "server/log_file.h"
#include "server/session_state.h"
#include "tcpconfig/config_session.h"

#include <QObject>
#include <QTimer>
#include <memory>

class ErrorListView;
class LogExports;
class MessageHandler;
class ReceptionView;
class ServerView;
class StatusPoller;
class TerminalServer;

class VarneloCore final : public QObject
{
    Q_OBJECT
public:
    // Said after the settings file's write failure: what the technician can do.
    static const QString kSettingsWriteFix;

    // What a face shows the server, the read handler and the log exports on.
    struct Views
    {
        ServerView &server;
        ReceptionView &reception;
        ErrorListView &errors;
    };

    explicit VarneloCore(const Platform &platform, QObject *parent = nullptr);
    ~VarneloCore() override;

    // Builds the server, the read handler, the status poll and the log
    // exports over the face's views, before start().
    void attach(Views views);
    // Ends them (every connection is dropped without its disconnect steps),
    // so the face's views can go; the settings and the state stay.
    void detach();

    // Start-up: the session's shared state, the Windows family, the PC's
    // addresses, the settings (the seven keys of a first start) and the first
    // ARP read. False when a first start could not write the settings file;
    // nothing is read from it then, and the caller says so.
    [[nodiscard]] bool start();
    // The settings in effect: the core keeps what it runs with (speeds,
    // intervals, retry limit, MAC ranges) and returns the rest for the face.
    MainSettingsValues applySettings();

    // The status poll on or off ("Status Ativo").
    void setStatusActive(bool active);
    // Stops the timers and the server's listening; the connections stay until
    // detach().
    void stopServing();
    // The close: the temporary ARP file goes, "Sistema Desativado" and the
    // terminals still connected go into Log.txt when logTicked, then
    // everything stops. Once; later calls do nothing.
    void shutdown(bool logTicked);

    [[nodiscard]] const Platform &platform() const { return m_platform; }
    [[nodiscard]] SessionState &session() { return m_session; }
    [[nodiscard]] ConfigSession &configSession() { return m_configSession; }
    [[nodiscard]] ConfigTermState &configTermState() { return m_configTermState; }
    [[nodiscard]] IniProfile &settings() { return m_settings; }
    [[nodiscard]] ArpMacTable &arp() { return m_arp; }
    [[nodiscard]] QTimer &tmStatus() { return m_tmStatus; }
    [[nodiscard]] QTimer &tmPeriferico() { return m_tmPeriferico; }
    [[nodiscard]] QTimer &tmTesteSerial() { return m_tmTesteSerial; }
    [[nodiscard]] TerminalServer &server() { return *m_server; }
    [[nodiscard]] MessageHandler &handler() { return *m_handler; }
    [[nodiscard]] StatusPoller &poller() { return *m_poller; }
    [[nodiscard]] LogExports &logs() { return *m_logs; }
    // What happened to each terminal this session, for the commissioning report.
    [[nodiscard]] const SessionJournal &journal() const { return m_journal; }
    [[nodiscard]] QString tempFolder() const { return tempFolderOf(m_platform.folders); }
    // The platform's temporary folder, or the program folder when it has none.
    [[nodiscard]] static QString tempFolderOf(const Folders &folders);

private:
    Platform m_platform;
    SessionState m_session;
    // The configuration window's record and flags outlive the window itself.
    ConfigSession m_configSession;
    // The configuration terminal's screen likewise outlives its window.
    ConfigTermState m_configTermState;
    IniProfile m_settings;
    ArpMacTable m_arp;
    LogFile m_log;
    SessionJournal m_journal;
    QTimer m_tmStatus;
    QTimer m_tmPeriferico;
    QTimer m_tmTesteSerial;
    std::unique_ptr<TerminalServer> m_server;
    std::unique_ptr<MessageHandler> m_handler;
    std::unique_ptr<StatusPoller> m_poller;
    std::unique_ptr<LogExports> m_logs;
    bool m_shutDown = false;
};
