/*
 * Starts and watches an echo sweep over the hosts of one /24 network, run by a ThrdFindTerm
 * worker. sbFindClick builds the network part and host range from the remote or local address,
 * joins any earlier worker, then starts the new one along with Timer2. Timer2Timer polls Memo1
 * until the worker writes "Finalizado!", and sweepUnavailable ends the watch early. m_thread holds
 * one worker at a time, and join runs before a new one starts and when the finder is destroyed.
 */
#include "netconfig/terminal_finder.h"

#include "netconfig/thrd_find_term.h"
#include "network/last_octet.h"
#include "platform/ipv4_text.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kFirstHost = 1;
constexpr int kLastHost = 254;

} // namespace

TerminalFinder::TerminalFinder(const UdpWidgets &widgets, std::shared_ptr<WindowPing> ping,
                               Prompts &prompts, QObject *parent)
    : QObject(parent), m_w(widgets), m_ping(std::move(ping)), m_prompts(prompts)
{
    m_w.Timer2->setInterval(kWatchIntervalMs);
    refreshRede();
    showFind(true);
}

TerminalFinder::~TerminalFinder()
{
    join();
}

void TerminalFinder::join()
{
    if (!m_thread)
        return;
    // The thread never waits for this one, so the wait is short: at most one
    // pause between two requests.
    m_thread->requestInterruption();
    m_thread->wait();
    // m_thread is a QPointer, so it reads null after this delete and a second join returns at
    // once.
    delete m_thread.data();
}

void TerminalFinder::stop()
{
    if (m_thread)
        m_thread->requestInterruption();
}

void TerminalFinder::showFind(bool idle)
{
    m_w.sbFind->setVisible(idle);
    m_w.sbCancelFind->setVisible(!idle);
}

void TerminalFinder::refreshRede()
{
    const bool whole = m_w.cbRede->isChecked();
    m_w.cbRede->setText(whole ? QStringLiteral("Pesq. Rede") : QStringLiteral("Pesq. Intervalo"));
    m_w.cbRede->setToolTip(whole ? QStringLiteral("Pesquisa de .1 a .254")
                                 : QStringLiteral("Pesquisa de IP Local a IP Remoto"));
}

void TerminalFinder::cbRedeClick()
{
    refreshRede();
}

void TerminalFinder::sbFindClick()
{
    m_w.ProgressBar1->setValue(0);
    const QString remote = m_w.cbIP_Remoto->currentText();
    const QString local = m_w.edIPLOCAL->text();
    // The remote address wins when both are filled, and its text also gives the network part.
    QString base = !remote.isEmpty() ? remote : local;
    if (base.isEmpty()) {
        m_prompts.message(QStringLiteral("Informe o IP Local ou IP Remoto"),
                          QStringLiteral("Aviso"), Prompts::Icon::Warning);
        return;
    }
    int first = kFirstHost;
    int last = kLastHost;
    if (!m_w.cbRede->isChecked()) {
        first = LastOctet(local);
        last = LastOctet(remote);
        if (first == 0 || last == 0) {
            m_w.cbRede->setChecked(true);
            refreshRede();
            first = kFirstHost;
            last = kLastHost;
        }
        if (first > last)
            std::swap(first, last);
        // .255 is the network's broadcast address, not a terminal's.
        last = std::min(last, kLastHost);
    }
    while (!base.isEmpty() && !base.endsWith(QLatin1Char('.')))
        base.chop(1);
    if (base.isEmpty())
        return;
    // The network part must read the same way for the echoes as for the user.
    if (!parseIpv4(base + QLatin1Char('0'))) {
        const bool fromRemote = !remote.isEmpty();
        memoSet(m_w.Memo1, QStringLiteral("AVISO\r\n") +
                               ipv4FieldProblem(fromRemote ? QStringLiteral("IP Remoto")
                                                           : QStringLiteral("IP Local"),
                                                fromRemote ? remote : local));
        return;
    }
    join(); // a cancelled sweep may still be ending
    showFind(false);
    m_w.Timer2->start();
    m_thread = new ThrdFindTerm(m_w.ProgressBar1, m_ping, m_w.Memo1, base, first, last);
    connect(m_thread, &ThrdFindTerm::unavailable, this, &TerminalFinder::sweepUnavailable);
    m_thread->start();
}

void TerminalFinder::sweepUnavailable(const QString &reason)
{
    m_w.Timer2->stop();
    memoSet(m_w.Memo1, reason);
    showFind(true);
}

void TerminalFinder::sbCancelFindClick()
{
    // The worker is only asked to stop here, not waited for. The next sbFindClick or the
    // destructor joins it.
    m_w.ProgressBar1->setValue(0);
    stop();
    showFind(true);
}

void TerminalFinder::Timer2Timer()
{
    // The timer is stopped while checking and restarted only while the sweep runs, so polling ends
    // once the memo reads exactly "Finalizado!".
    m_w.Timer2->stop();
    if (m_w.Memo1->toPlainText() == QLatin1String("Finalizado!")) {
        showFind(true);
        return;
    }
    m_w.Timer2->start();
}
