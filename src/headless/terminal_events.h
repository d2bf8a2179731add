#pragma once
// What happens to terminals, as one stream of events with the terminal's MAC
// and the time: made from the server's and the poll's signals for the JSON
// event lines and the metrics of the headless monitor.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>

class Clock;
class StatusPoller;
class TerminalServer;

struct TerminalEvent
{
    enum class Kind
    {
        Connected,
        Disconnected,
        Dropped,   // missed too many echoes; a Disconnected follows
        Echo,      // an echo answered after elapsedMs
        EchoMissed,
        Data,      // bytes received
    };

    Kind kind = Kind::Connected;
    QString address;
    QString mac; // as the grid shows it ("MAC.DESC" while unknown)
    QDateTime time;
    int elapsedMs = 0; // Echo
    QByteArray data;   // Data
};

class TerminalEvents final : public QObject
{
    Q_OBJECT
public:
    TerminalEvents(TerminalServer &server, StatusPoller &poller, const Clock &clock,
                   QObject *parent = nullptr);

    // The event's name in the JSON lines: "connected", "echo", ...
    [[nodiscard]] static QString kindName(TerminalEvent::Kind kind);

signals:
    void event(const TerminalEvent &event);

private:
    void publish(TerminalEvent::Kind kind, const QString &address, int elapsedMs = 0,
                 const QByteArray &data = {});
    // The grid's MAC of a listed terminal; the last one known once its row is
    // gone (a disconnected terminal's).
    QString macOf(const QString &address);

    TerminalServer &m_server;
    const Clock &m_clock;
    QHash<QString, QString> m_macs;
};
