#pragma once
// A few simulated terminals on loopback for a demonstration: they connect to a
// local server, answer its tests through their ports and devices, and now and
// then one of them types a key, so a new user sees the program at work.

#include "sim_terminal.h"
#include "sim_unit.h"

#include <QList>
#include <QObject>
#include <QTimer>

class DemoTerminals : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultCount = 3;
    static constexpr int kMaxCount = 50;

    // count terminals (1 to kMaxCount) on 127.0.0.11, 127.0.0.12, ... that
    // reach the server on 127.0.0.1:port.
    DemoTerminals(quint16 port, int count = kDefaultCount, QObject *parent = nullptr);
    ~DemoTerminals() override;

    // Gives the terminals these MACs, in turn ("aa-bb-..." or 12 hex digits),
    // so that the records they serve once their configuration ports open name
    // the MACs their network shows. Terminals beyond the list, or given an
    // unusable text, keep the MAC made from their address.
    void setMacs(const QStringList &macs);

    // Connects every terminal and starts the typing; false with a message when
    // a terminal cannot start.
    bool start(QString *error = nullptr);
    // Every terminal closes its connection and stays down; the typing stops.
    void stop();

    // The pause between two keys is drawn between these bounds.
    void setTypingPause(int minMs, int maxMs);

    [[nodiscard]] const QList<SimTerminal *> &terminals() const { return m_terminals; }
    // What the terminals type, in turn, one key at a time.
    static const QByteArray kKeys;

private:
    void typeNextKey();
    void scheduleKey();

    QList<SimUnit *> m_units;
    QList<SimTerminal *> m_terminals;
    QTimer m_typing;
    int m_minPauseMs = 1500;
    int m_maxPauseMs = 4000;
    int m_nextKey = 0;
};
