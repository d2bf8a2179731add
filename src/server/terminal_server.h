#pragma once
// The main window's TCP server: starting and stopping it, accepting terminals
// and greeting them, the connection list in the memo, the per-terminal slots,
// the status grid and the selected terminal, and the one send path to a
// terminal that the echo and every test use.

#include "platform/readiness_watch.h"
#include "platform/terminal_listener.h"
#include "server/connection_list.h"
#include "server/peripheral_test_events.h"
#include "server/status_grid_model.h"
#include "server/terminal_rows.h"
#include "server/terminal_slot.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

class ArpMacTable;
class Clock;
class LogFile;
class Prompts;
class TerminalConnection;
class QTimer;
class ServerView;
class TerminalReader;

class TerminalServer final : public QObject
{
    Q_OBJECT
public:
    static const QByteArray kBiometricStart;
    // Output a terminal has not taken yet beyond which its connection is dropped.
    static constexpr qint64 kUnsentOutputLimit = 1024 * 1024;

    struct Parts
    {
        ServerView &view;
        ArpMacTable &arp;
        LogFile &log;
        QTimer &tmStatus;
        Prompts &prompts;
        const Clock &clock;
    };

    explicit TerminalServer(Parts parts, QObject *parent = nullptr);
    ~TerminalServer() override;

    // The message handling that receives what terminals send; with none, the
    // bytes are read and dropped.
    void setReader(TerminalReader *reader) { m_reader = reader; }
    // Registers an accepted terminal with the biometric monitor when it runs.
    void setBiometricRegistrar(std::function<void(const QString &)> registrar)
    {
        m_biometricRegistrar = std::move(registrar);
    }

    // BtIniciar: starts listening, or stops when started.
    void BtIniciarClick();
    // A key typed in VPorta: Enter with exactly four characters starts the
    // server when it is not listening.
    void VPortaKeyPress(QChar key);
    // Closes the listening socket only (the "Sair" paths).
    void closeListening();

    bool SendToTerminal(const QString &ip, const QByteArray &text, bool enabled = true);
    [[nodiscard]] int FindConnection(const QString &ip) const;
    // Active connections in accept order, with the address each came from.
    [[nodiscard]] QList<TerminalConnection *> connections() const;
    [[nodiscard]] QString addressOf(const TerminalConnection *connection) const;
    // A number that differs for every connection accepted, for the connection
    // now open from ip; 0 when none is. A reply meant for an older connection
    // from the same address can tell it is stale.
    [[nodiscard]] quint64 generationOf(const QString &ip) const;
    // Closes a connection and runs the disconnect steps for it.
    void closeConnection(TerminalConnection *connection);

    QString ResolveTerminalRow(const QString &ip);
    void sgStatusSelectCell(int row);

    // PopupMenu4.
    void Disconect1Click();
    void ResetTimeout1Click();
    void ResetGrid1Click();

    [[nodiscard]] bool ServerStarted() const { return m_started; }
    [[nodiscard]] bool isListening() const { return m_server.isListening(); }
    [[nodiscard]] quint16 listeningPort() const { return m_server.serverPort(); }
    [[nodiscard]] const QString &SelectedTerminal() const { return m_selection.SelectedTerminal; }
    void setSelectedTerminal(const QString &ip) { m_selection.SelectedTerminal = ip; }
    [[nodiscard]] StatusGridModel &grid() { return m_grid; }
    // Every connection accepted since the memo was last cleared by the server,
    // as the memo's connection list shows it.
    [[nodiscard]] const ConnectionListModel &connectionList() const { return m_connectionList; }
    [[nodiscard]] TerminalSlots &terminalSlots() { return m_slots; }
    [[nodiscard]] ArpMacTable &arp() { return m_arp; }
    // Where the peripheral tests announce what they ran on which terminal.
    [[nodiscard]] PeripheralTestEvents &testEvents() { return m_testEvents; }

    // The two auto-reset counters of the status poll: ticks that met a row
    // with an unresolved MAC, and grid resets done since.
    struct AutoReset
    {
        quint8 unresolvedTicks = 0;
        quint8 gridResets = 0;
    };
    [[nodiscard]] AutoReset &autoReset() { return m_autoReset; }

signals:
    // After an accepted terminal has been greeted and listed.
    void terminalAccepted(const QString &ip);
    // After a terminal's disconnect steps have run.
    void terminalDisconnected(const QString &ip);
    // Every chunk a terminal sends, before the read handler sees it.
    void dataReceived(const QString &ip, const QByteArray &data);

private:
    struct Connection
    {
        TerminalConnection *socket;
        QString address;
        quint64 generation;
    };

    void onNewConnection();
    void ServidorClientConnect();
    void ServidorAccept(TerminalConnection *connection);
    void ServidorClientDisconnect(const QString &address);
    void onReceived(TerminalConnection *connection, const QString &address,
                    const QByteArray &data);
    // Drops a connection whose unsent output has passed kUnsentOutputLimit,
    // saying why in the memo.
    void dropWhenNotReading(TerminalConnection *connection);
    void start();
    void stop();
    void resetCounters();
    void rebuildGrid(const QString &except);
    // Appends a Log.txt line when "Criar Log" is ticked. A failure is reported in
    // status panel 2 and never stops the caller.
    void log(const QString &line);
    int indexOf(const TerminalConnection *connection) const;

    ServerView &m_view;
    ArpMacTable &m_arp;
    LogFile &m_log;
    QTimer &m_tmStatus;
    Prompts &m_prompts;
    const Clock &m_clock;
    TerminalReader *m_reader = nullptr;
    std::function<void(const QString &)> m_biometricRegistrar;

    // Declared before the connections it watches, so that it outlives them.
    ReadinessWatch m_watch;
    TerminalListener m_server;
    QList<Connection> m_connections;
    // The oldest open connection from each address, as FindConnection gives it.
    QHash<QString, TerminalConnection *> m_firstByAddress;
    TerminalSlots m_slots;
    StatusGridModel m_grid;
    ConnectionListModel m_connectionList;
    TerminalSelection m_selection;
    AutoReset m_autoReset;
    PeripheralTestEvents m_testEvents;
    bool m_started = false;
    quint64 m_lastGeneration = 0;
};
