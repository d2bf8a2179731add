#pragma once
// The UDP window's finder: sweeps a range of one /24 network with echoes on a
// worker thread so the terminals there enter the ARP table, swapping the
// find and cancel buttons and watching for the end.

#include "netconfig/udp_widgets.h"

#include <QObject>
#include <QPointer>
#include <memory>

class Prompts;
class ThrdFindTerm;
class WindowPing;

class TerminalFinder : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWatchIntervalMs = 500;

    TerminalFinder(const UdpWidgets &widgets, std::shared_ptr<WindowPing> ping, Prompts &prompts,
                   QObject *parent = nullptr);
    // Stops a running sweep and waits for its thread, which uses the echo
    // service and the window's controls, to end.
    ~TerminalFinder() override;

    void sbFindClick();
    void sbCancelFindClick();
    void Timer2Timer();
    void cbRedeClick();
    // Asks a running sweep to stop (the window is closing).
    void stop();

    // The sweep last started, while it runs.
    [[nodiscard]] ThrdFindTerm *thread() const { return m_thread.data(); }

private:
    void showFind(bool idle);
    // The PC cannot ping: the sweep says why instead of "Finalizado!".
    void sweepUnavailable(const QString &reason);
    // Stops the sweep last started and waits for its thread to end.
    void join();
    void refreshRede();

    UdpWidgets m_w;
    std::shared_ptr<WindowPing> m_ping;
    Prompts &m_prompts;
    QPointer<ThrdFindTerm> m_thread;
};
