#pragma once
// The reachability poll: on every tick of tmStatus each connected terminal is
// sent one ICMP echo, in turn, its grid row gets the time-out and the echo's
// duration, and a terminal that misses too often is disconnected. The echoes
// run off the UI thread, so the window keeps answering; the timer stays
// stopped for the whole tick so ticks never overlap. The poll also retries the
// MAC lookup of rows still showing "MAC.DESC" and owns the menu items that set
// the retry limit and the poll interval.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Clock;
class IcmpEcho;
class IniProfile;
class Prompts;
class QTimer;
class ServerView;
class TerminalServer;
struct EchoReply;
struct SessionState;

class StatusPoller final : public QObject
{
    Q_OBJECT
public:
    static const QString kRetryPrompt; // "Informe número de Retry."
    static const QString
        kStatusPrompt; // "Informe valor timer de solicitação de Status [valor ms]."
    static constexpr int kMaxGridResets = 3;
    static constexpr int kTicksBeforeGridReset = 5;

    struct Parts
    {
        TerminalServer &server;
        ServerView &view;
        QTimer &tmStatus;
        IcmpEcho *icmp; // none: the poll sends nothing
        SessionState &session;
        IniProfile &settings;
        Prompts &prompts;
        const Clock &clock;
    };

    explicit StatusPoller(Parts parts, QObject *parent = nullptr);

    // Marks a dropped terminal in the biometric monitor's grid ("  !").
    void setBiometricDropMark(std::function<void(const QString &)> mark)
    {
        m_biometricDropMark = std::move(mark);
    }

    void tmStatusTimer();
    // "N° Retry" and "Timer" -> "Pedido Status".
    void NRetryClick();
    void PedidoStatus1Click();

    [[nodiscard]] bool tickRunning() const { return m_running; }

signals:
    // A tick has handled its last terminal (or ended at a dropped one).
    void tickFinished();
    // One terminal's echo: answered after elapsedMs, or missed.
    void echoAnswered(const QString &address, int elapsedMs);
    void echoMissed(const QString &address);
    // A terminal that missed too many echoes, just before it is disconnected.
    void terminalDropped(const QString &address);

private:
    void pollNext();
    void onEcho(const QString &address, quint64 generation, const EchoReply &reply);
    void finishTick();
    void reportUnavailable(const QString &reason);

    TerminalServer &m_server;
    ServerView &m_view;
    QTimer &m_tmStatus;
    IcmpEcho *m_icmp;
    SessionState &m_session;
    IniProfile &m_settings;
    Prompts &m_prompts;
    const Clock &m_clock;
    std::function<void(const QString &)> m_biometricDropMark;

    QStringList m_pending; // addresses still to poll in this tick, in index order
    bool m_running = false;
    bool m_unavailableReported = false;
};
