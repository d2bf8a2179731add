#pragma once
// The program without a window: the core's terminal server started at once
// on the settings' port (or the one given), the status poll on, Log.txt
// written as with "Criar Log" ticked, every terminal event printed as a JSON
// line and, when asked for, the fleet's metrics served for Prometheus. Stop()
// writes Log.csv and the close lines of Log.txt as closing the window does.

#include "core/main_actions.h"
#include "core/main_view.h"
#include "headless/fleet_metrics.h"
#include "headless/headless_views.h"

#include <QHostAddress>
#include <QObject>
#include <functional>
#include <memory>

class Clock;
class MetricsServer;
class TerminalEvents;
class VarneloCore;

// Where the JSON lines go: standard output through a LineWriter in the
// program, a buffer in tests. A line the sink refuses (a reader that does not
// keep up) is counted, and once lines are taken again a "lost" line says how
// many went missing.
class EventOutput
{
public:
    using Sink = std::function<bool(const QByteArray &line)>;

    EventOutput(Sink sink, const Clock &clock) : m_sink(std::move(sink)), m_clock(clock) {}

    void write(const QByteArray &line);
    // {"event":name,...} of the monitor itself.
    void monitor(const QString &name, const QString &message = {});

    // Lines refused since the start.
    [[nodiscard]] quint64 lostLines() const { return m_lostTotal; }

private:
    Sink m_sink;
    const Clock &m_clock;
    quint64 m_lost = 0;         // lines refused since the last "lost" line
    quint64 m_lostTotal = 0;
};

class HeadlessMonitor final : public QObject, private MainView
{
    Q_OBJECT
public:
    struct Options
    {
        quint16 port = 0; // 0: the settings' PortaTCP
        QHostAddress metricsAddress;
        quint16 metricsPort = 0; // 0: no metrics
    };

    HeadlessMonitor(VarneloCore &core, EventOutput &out, Options options,
                    QObject *parent = nullptr);
    ~HeadlessMonitor() override;

    // Reads the settings and starts the server (and the metrics). False with
    // the reason when the server or the metrics cannot listen.
    bool start(QString *error);
    // Log.csv, the close lines of Log.txt, every connection closed; then
    // finished(). Once.
    void stop();

    [[nodiscard]] quint16 serverPort() const;
    [[nodiscard]] quint16 metricsPort() const;
    [[nodiscard]] const FleetMetrics &metrics() const { return m_metrics; }

signals:
    void finished();

private:
    // MainView: the start-up's error is a notice line; the close writes Log.csv
    // and the close lines of Log.txt, the settings file stays as it is.
    void showSettingsWriteError(const QString &text) override;
    [[nodiscard]] Closing closing() const override;

    VarneloCore &m_core;
    EventOutput &m_out;
    Options m_options;
    MainActions m_actions;
    HeadlessServerView m_serverView;
    HeadlessReceptionView m_receptionView;
    FleetMetrics m_metrics;
    TerminalEvents *m_events = nullptr;
    MetricsServer *m_metricsServer = nullptr;
    bool m_stopped = false;
};
