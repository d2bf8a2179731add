#pragma once
// The fleet as Prometheus sees it: counters and gauges kept from the terminal
// events, written out in Prometheus' text exposition format (version 0.0.4).
//
//   varnelo_terminals_connected              terminals connected now
//   varnelo_connections_total                connections accepted since start
//   varnelo_drops_total                      terminals dropped for missed echoes
//   varnelo_received_bytes_total             bytes received from all terminals
//   varnelo_uptime_seconds                   seconds since the monitor started
//   varnelo_terminal_last_echo_milliseconds  per connected terminal: the last
//                                            echo's round trip
//   varnelo_terminal_last_echo_timestamp_seconds  when it was answered (Unix time)
//   varnelo_terminal_echo_failures           consecutive missed echoes
//   varnelo_terminal_received_bytes_total    bytes received on this connection
// The per-terminal series carry the labels address and mac and go away when
// the terminal disconnects.

#include "headless/terminal_events.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>

class FleetMetrics
{
public:
    explicit FleetMetrics(QDateTime started) : m_started(std::move(started)) {}

    void record(const TerminalEvent &event);
    // The /metrics page at the given moment.
    [[nodiscard]] QByteArray exposition(const QDateTime &now) const;

private:
    struct Terminal
    {
        QString mac;
        int lastEchoMs = -1; // none yet
        QDateTime lastEchoAt;
        int failures = 0;
        quint64 receivedBytes = 0;
    };

    QDateTime m_started;
    quint64 m_connections = 0;
    quint64 m_drops = 0;
    quint64 m_receivedBytes = 0;
    QMap<QString, Terminal> m_terminals; // by address, in address order
};
