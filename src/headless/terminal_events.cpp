/*
 * Turns the server's and the poller's signals, connected in the constructor, into TerminalEvent
 * values through publish, which adds the clock's current time and the terminal's MAC. Kinds
 * without a time or payload carry elapsedMs 0 and empty data. MACs are remembered per address in
 * m_macs so events after a terminal's grid row is gone still name it.
 */
#include "headless/terminal_events.h"

#include "platform/clock.h"
#include "server/status_grid_model.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"

TerminalEvents::TerminalEvents(TerminalServer &server, StatusPoller &poller, const Clock &clock,
                               QObject *parent)
    : QObject(parent), m_server(server), m_clock(clock)
{
    using Kind = TerminalEvent::Kind;
    connect(&server, &TerminalServer::terminalAccepted, this,
            [this](const QString &ip) { publish(Kind::Connected, ip); });
    connect(&server, &TerminalServer::terminalDisconnected, this, [this](const QString &ip) {
        publish(Kind::Disconnected, ip);
        // Removed only after publishing, so the Disconnected event still gets the remembered MAC;
        // afterwards the address has a MAC again only once the grid lists it.
        m_macs.remove(ip);
    });
    connect(&server, &TerminalServer::dataReceived, this,
            [this](const QString &ip, const QByteArray &data) {
                publish(Kind::Data, ip, 0, data);
            });
    connect(&poller, &StatusPoller::echoAnswered, this,
            [this](const QString &ip, int elapsedMs) { publish(Kind::Echo, ip, elapsedMs); });
    connect(&poller, &StatusPoller::echoMissed, this,
            [this](const QString &ip) { publish(Kind::EchoMissed, ip); });
    connect(&poller, &StatusPoller::terminalDropped, this,
            [this](const QString &ip) { publish(Kind::Dropped, ip); });
}

QString TerminalEvents::kindName(TerminalEvent::Kind kind)
{
    switch (kind) {
    case TerminalEvent::Kind::Connected:
        return QStringLiteral("connected");
    case TerminalEvent::Kind::Disconnected:
        return QStringLiteral("disconnected");
    case TerminalEvent::Kind::Dropped:
        return QStringLiteral("dropped");
    case TerminalEvent::Kind::Echo:
        return QStringLiteral("echo");
    case TerminalEvent::Kind::EchoMissed:
        return QStringLiteral("echo_missed");
    case TerminalEvent::Kind::Data:
        return QStringLiteral("data");
    }
    // Reached only for a value outside the enum, which yields an empty name.
    return {};
}

void TerminalEvents::publish(TerminalEvent::Kind kind, const QString &address, int elapsedMs,
                             const QByteArray &data)
{
    emit event(TerminalEvent{kind, address, macOf(address), m_clock.now(), elapsedMs, data});
}

QString TerminalEvents::macOf(const QString &address)
{
    // A non-empty grid MAC refreshes the cache; an empty one falls back to the cache, which is
    // empty for an address never seen listed.
    const QString mac = m_server.grid().macOf(address);
    if (mac.isEmpty())
        return m_macs.value(address);
    m_macs.insert(address, mac);
    return mac;
}
