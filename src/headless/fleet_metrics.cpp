/*
 * record() folds each terminal event into fleet-wide counters and a map of per-address entries;
 * exposition() writes them as families, each a HELP and a TYPE line followed by its samples. A
 * connection creates or resets an entry and a disconnect removes it, while echoes, missed echoes
 * and data update an entry only when one exists. The per-terminal families walk the QMap, so their
 * series come out in address order.
 */
#include "headless/fleet_metrics.h"

namespace {

// A label value with the escapes the text format asks for.
QByteArray labelValue(const QString &text)
{
    QByteArray out;
    // Working byte by byte on UTF-8 is enough, since multi-byte sequences never contain the
    // backslash, quote or newline bytes; for example a"b becomes a\"b.
    for (const char c : text.toUtf8()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void family(QByteArray &out, const char *name, const char *type, const char *help)
{
    out += QByteArray("# HELP ") + name + ' ' + help + '\n';
    out += QByteArray("# TYPE ") + name + ' ' + type + '\n';
}

void sample(QByteArray &out, const char *name, const QByteArray &labels, const QByteArray &value)
{
    out += name;
    // Without labels the sample is just "name value", with no braces.
    if (!labels.isEmpty())
        out += '{' + labels + '}';
    out += ' ' + value + '\n';
}

} // namespace

void FleetMetrics::record(const TerminalEvent &event)
{
    using Kind = TerminalEvent::Kind;
    switch (event.kind) {
    case Kind::Connected:
        ++m_connections;
        // A connection from an address already in the map replaces its entry, so the echo time,
        // failures and bytes start again.
        m_terminals[event.address] = Terminal{event.mac, -1, {}, 0, 0};
        return;
    case Kind::Disconnected:
        // Removing the entry is what makes the terminal's series disappear from the next page.
        m_terminals.remove(event.address);
        return;
    case Kind::Dropped:
        // A drop is only counted; the entry stays until the Disconnected event for that address
        // arrives.
        ++m_drops;
        return;
    case Kind::Echo:
    case Kind::EchoMissed:
    case Kind::Data:
        break;
    }
    if (event.kind == Kind::Data)
        m_receivedBytes += quint64(event.data.size());
    const auto it = m_terminals.find(event.address);
    if (it == m_terminals.end())
        return;
    // The MAC is taken from every later event, since it may resolve only after the connection.
    it->mac = event.mac;
    if (event.kind == Kind::Data) {
        it->receivedBytes += quint64(event.data.size());
    } else if (event.kind == Kind::Echo) {
        it->lastEchoMs = event.elapsedMs;
        it->lastEchoAt = event.time;
        // An answered echo ends the run of misses, so failures counts consecutive misses only.
        it->failures = 0;
    } else {
        // Only EchoMissed reaches this branch.
        ++it->failures;
    }
}

QByteArray FleetMetrics::exposition(const QDateTime &now) const
{
    QByteArray out;
    family(out, "varnelo_terminals_connected", "gauge", "Terminals connected now.");
    sample(out, "varnelo_terminals_connected", {}, QByteArray::number(m_terminals.size()));
    family(out, "varnelo_connections_total", "counter", "Terminal connections accepted.");
    sample(out, "varnelo_connections_total", {}, QByteArray::number(m_connections));
    family(out, "varnelo_drops_total", "counter",
           "Terminals disconnected for missing too many echoes.");
    sample(out, "varnelo_drops_total", {}, QByteArray::number(m_drops));
    family(out, "varnelo_received_bytes_total", "counter", "Bytes received from terminals.");
    sample(out, "varnelo_received_bytes_total", {}, QByteArray::number(m_receivedBytes));
    family(out, "varnelo_uptime_seconds", "gauge", "Seconds since the monitor started.");
    sample(out, "varnelo_uptime_seconds", {},
           QByteArray::number(double(m_started.msecsTo(now)) / 1000.0, 'f', 3));

    const auto labelsOf = [](const QString &address, const Terminal &t) {
        return "address=\"" + labelValue(address) + "\",mac=\"" + labelValue(t.mac) + '"';
    };
    family(out, "varnelo_terminal_last_echo_milliseconds", "gauge",
           "Round trip of the terminal's last answered echo.");
    for (auto it = m_terminals.cbegin(); it != m_terminals.cend(); ++it) {
        // A terminal with no answered echo yet still holds -1 and gets no sample; the HELP and
        // TYPE lines are written even when no terminal has one.
        if (it->lastEchoMs >= 0)
            sample(out, "varnelo_terminal_last_echo_milliseconds", labelsOf(it.key(), *it),
                   QByteArray::number(it->lastEchoMs));
    }
    family(out, "varnelo_terminal_last_echo_timestamp_seconds", "gauge",
           "When the terminal last answered an echo (Unix time).");
    for (auto it = m_terminals.cbegin(); it != m_terminals.cend(); ++it) {
        if (it->lastEchoAt.isValid())
            sample(out, "varnelo_terminal_last_echo_timestamp_seconds", labelsOf(it.key(), *it),
                   QByteArray::number(double(it->lastEchoAt.toMSecsSinceEpoch()) / 1000.0, 'f',
                                      3));
    }
    family(out, "varnelo_terminal_echo_failures", "gauge",
           "Echoes the terminal has missed in a row.");
    // Failures and bytes have a sample for every entry, zero included.
    for (auto it = m_terminals.cbegin(); it != m_terminals.cend(); ++it)
        sample(out, "varnelo_terminal_echo_failures", labelsOf(it.key(), *it),
               QByteArray::number(it->failures));
    family(out, "varnelo_terminal_received_bytes_total", "counter",
           "Bytes received from the terminal on its current connection.");
    for (auto it = m_terminals.cbegin(); it != m_terminals.cend(); ++it)
        sample(out, "varnelo_terminal_received_bytes_total", labelsOf(it.key(), *it),
               QByteArray::number(it->receivedBytes));
    return out;
}
