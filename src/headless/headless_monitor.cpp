/*
 * EventOutput writes lines to a sink and counts those the sink refuses; HeadlessMonitor runs the
 * core with no window. Its constructor attaches the core to its own views and sends each terminal
 * event both to the metrics and to the output. start() runs the window's start-up and server start
 * and can open a metrics page; stop() runs the close once and then signals finished.
 */
#include "headless/headless_monitor.h"

#include "core/main_settings.h"
#include "core/varnelo_core.h"
#include "headless/event_lines.h"
#include "headless/metrics_server.h"
#include "headless/terminal_events.h"
#include "platform/clock.h"
#include "server/log_exports.h"
#include "server/terminal_server.h"


void EventOutput::write(const QByteArray &line)
{
    // Lost lines are reported before the next line, so the output keeps its order; with three
    // lost, the "lost" line goes first, the count returns to 0, then the line itself is written.
    if (m_lost > 0) {
        const QByteArray lost = EventLines::monitorLine(
            QStringLiteral("lost"), m_clock.now(),
            QStringLiteral("%1 lines not written: standard output was not read in time")
                .arg(m_lost));
        // When the notice itself fails, the current line is counted as lost without being tried.
        if (!m_sink(lost)) {
            ++m_lost;
            ++m_lostTotal;
            return;
        }
        m_lost = 0;
    }
    if (!m_sink(line)) {
        ++m_lost;
        ++m_lostTotal;
    }
}

void EventOutput::monitor(const QString &name, const QString &message)
{
    write(EventLines::monitorLine(name, m_clock.now(), message));
}

HeadlessMonitor::HeadlessMonitor(VarneloCore &core, EventOutput &out, Options options,
                                 QObject *parent)
    : QObject(parent), m_core(core), m_out(out), m_options(std::move(options)),
      m_actions({core, *this, QString(), {}}),
      m_serverView([this](const QString &text) { m_out.monitor(QStringLiteral("notice"), text); }),
      m_metrics(core.platform().clock->now())
{
    // The reception view serves both as the reception view and as the error list.
    m_core.attach({m_serverView, m_receptionView, m_receptionView});
    // The events object is built after attach() because it connects to the server and poller that
    // attach() creates.
    m_events = new TerminalEvents(m_core.server(), m_core.poller(), *m_core.platform().clock, this);
    connect(m_events, &TerminalEvents::event, this, [this](const TerminalEvent &event) {
        // Metrics are updated before the line is written, so the metrics page counts events even
        // when their line is lost.
        m_metrics.record(event);
        m_out.write(EventLines::line(event));
    });
}

HeadlessMonitor::~HeadlessMonitor()
{
    // The close runs while the server still exists; the events are deleted before detach() frees
    // the server and poller they refer to.
    stop();
    delete m_events;
    m_events = nullptr;
    m_core.detach();
}

bool HeadlessMonitor::start(QString *error)
{
    // Settings that could not be written are the defaults, as the window starts with.
    const MainSettingsValues settings = m_actions.startUp().value_or(MainSettingsValues{});
    // A nonzero port option takes the place of the port from the settings.
    m_serverView.setPort(m_options.port != 0 ? QString::number(m_options.port)
                                             : settings.tcpPort);
    m_serverView.setProtocolMode(settings.protocol);

    // As "Conecta Auto" starts the window's server.
    if (!m_actions.startServer()) {
        // When the server cannot listen, no metrics server is created and the error names the port
        // that was tried.
        if (error)
            *error = QStringLiteral("the terminal server cannot listen on port %1")
                         .arg(m_serverView.portText());
        return false;
    }
    if (m_options.metricsPort != 0) {
        m_metricsServer = new MetricsServer(
            [this] { return m_metrics.exposition(m_core.platform().clock->now()); }, this);
        // The terminal server stays listening; the error text is left to listen().
        if (!m_metricsServer->listen(m_options.metricsAddress, m_options.metricsPort, error))
            return false;
    }
    // The port reported is the one the server is listening on, read back from it.
    QString started = QStringLiteral("port %1").arg(serverPort());
    if (m_metricsServer)
        started += QStringLiteral(", metrics on http://%1:%2/metrics")
                       .arg(m_options.metricsAddress.toString())
                       .arg(metricsPort());
    m_out.monitor(QStringLiteral("started"), started);
    return true;
}

void HeadlessMonitor::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    // FormDestroy runs the window's close, taking its choices from closing() below.
    m_actions.FormDestroy();
    m_out.monitor(QStringLiteral("stopped"));
    emit finished();
}

void HeadlessMonitor::showSettingsWriteError(const QString &text)
{
    m_out.monitor(QStringLiteral("notice"), text);
}

MainView::Closing HeadlessMonitor::closing() const
{
    // Log.csv as "Salvar Log.csv" writes it, then the lines of a window's close
    // with "Criar Log" ticked.
    return {std::nullopt, true, true};
}

quint16 HeadlessMonitor::serverPort() const
{
    return m_core.server().listeningPort();
}

quint16 HeadlessMonitor::metricsPort() const
{
    // 0 when no metrics server was asked for.
    return m_metricsServer ? m_metricsServer->port() : quint16(0);
}
