#include "demo_terminals.h"

#include "net_config_listener.h"

#include <QRandomGenerator>
#include <algorithm>

const QByteArray DemoTerminals::kKeys = "1234567890\r";

namespace {

// Terminals start here so they never share the server's own 127.0.0.1.
constexpr int kFirstHost = 11;
// A dropped demo terminal comes back quickly: the point is to see it.
constexpr int kDemoReconnectMs = 1000;

} // namespace

DemoTerminals::DemoTerminals(quint16 port, int count, QObject *parent) : QObject(parent)
{
    count = std::clamp(count, 1, kMaxCount);
    for (int i = 0; i < count; ++i) {
        SimUnitSettings s;
        s.terminal.number = i + 1;
        s.terminal.source = QHostAddress(QStringLiteral("127.0.0.%1").arg(kFirstHost + i));
        s.terminal.server = QHostAddress::LocalHost;
        s.terminal.port = port;
        s.terminal.reconnectDelayMs = kDemoReconnectMs;
        // The fingerprint module, graphic display, printers and scale answer
        // the main window's peripheral tests as a fitted terminal would.
        s.devices.scale = true;
        auto *unit = new SimUnit(s, this);
        m_units.append(unit);
        m_terminals.append(&unit->terminal());
    }
    m_typing.setSingleShot(true);
    connect(&m_typing, &QTimer::timeout, this, &DemoTerminals::typeNextKey);
}

DemoTerminals::~DemoTerminals()
{
    stop();
}

void DemoTerminals::setMacs(const QStringList &macs)
{
    for (qsizetype i = 0; i < std::min(macs.size(), m_terminals.size()); ++i) {
        const QString mac = NetConfigListener::normalMac(macs.at(i));
        if (!mac.isEmpty())
            m_terminals.at(i)->setMac(mac);
    }
}

bool DemoTerminals::start(QString *error)
{
    for (SimUnit *unit : std::as_const(m_units)) {
        if (!unit->open(error) || !unit->start(error))
            return false;
    }
    scheduleKey();
    return true;
}

void DemoTerminals::stop()
{
    m_typing.stop();
    for (SimTerminal *t : std::as_const(m_terminals))
        t->disconnectAndStayDown();
}

void DemoTerminals::setTypingPause(int minMs, int maxMs)
{
    m_minPauseMs = std::max(1, minMs);
    m_maxPauseMs = std::max(m_minPauseMs, maxMs);
    if (m_typing.isActive())
        scheduleKey();
}

void DemoTerminals::scheduleKey()
{
    const int pause =
        m_minPauseMs == m_maxPauseMs
            ? m_minPauseMs
            : int(QRandomGenerator::global()->bounded(m_minPauseMs, m_maxPauseMs + 1));
    m_typing.start(pause);
}

void DemoTerminals::typeNextKey()
{
    // Each connected terminal in turn types the next key of the row; one that
    // is down just lets its turn pass.
    const int turn = m_nextKey++;
    SimTerminal *t = m_terminals.at(turn % m_terminals.size());
    t->send(kKeys.mid((turn / m_terminals.size()) % kKeys.size(), 1));
    scheduleKey();
}
