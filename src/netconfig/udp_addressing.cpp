/*
 * Drives the UDP window's addressing: the fields are read from the widgets, checked, packed into a
 * frame and sent by UDP unicast, UDP broadcast or TCP; after a wait of m_sendWaitMs, a ping series
 * of kSeriesLength echoes checks whether the terminal answers. The series runs on Timer1 ticks:
 * Timer1Timer sends one echo, and onEcho records it and restarts the timer. UdpWindowState holds
 * the flags shared with the window (PingRunning, PingInterval, ConfigJustSent,
 * FirstActivationDone). m_series tags each echo so that late answers from an older series are
 * dropped. m_sendPending and m_closing block overlapping sends while a send is being confirmed or
 * a close is waiting.
 */
#include "netconfig/udp_addressing.h"

#include "netconfig/ping_panel.h"
#include "netconfig/udp_fields_check.h"
#include "netconfig/udp_frame_send.h"
#include "netconfig/window_ping.h"
#include "network/address_text.h"
#include "network/network_info.h"
#include "platform/ipv4_text.h"

#include <QComboBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

namespace {

// An answer only counts as a reply below this time; an answer after 1200 ms is counted as a
// failure and shown as "Tempo=01:200".
constexpr int kReplyLimitMs = 1000;
// cbIP_RemotoClick moves the terminal's address to the remote's network only while the gateway
// text equals this.
const QString kNoGateway = QStringLiteral("0.0.0.0");

} // namespace

UdpAddressing::UdpAddressing(Parts parts, QObject *parent)
    : QObject(parent), m_w(parts.widgets), m_state(parts.state), m_ping(parts.ping),
      m_udp(parts.udp), m_tcp(parts.ClientSocket1), m_host(parts.host),
      m_prefixes(std::move(parts.prefixes)),
      m_localAddresses(std::move(parts.localAddresses)), m_pelmoraFolder(parts.pelmoraFolder)
{
}

void UdpAddressing::setWaits(int sendWaitMs, int closeWaitMs)
{
    m_sendWaitMs = sendWaitMs;
    m_closeWaitMs = closeWaitMs;
}

void UdpAddressing::setInterfaceSource(std::function<QList<NetworkInterface>()> source)
{
    m_interfaces = std::move(source);
}

void UdpAddressing::OpenUdpWindow(const QString &ip, const QString &mac)
{
    // Only the first local address is used to read the network info; an empty list or an empty
    // first entry gives a default NetworkInfo.
    const QString firstLocal = m_localAddresses.isEmpty() ? QString() : m_localAddresses.first();
    const NetworkInfo info = firstLocal.isEmpty()
                                 ? NetworkInfo{}
                                 : ReadNetworkInfo(m_host, firstLocal);
    const UdpOpening plan = PlanUdpOpening({ip, mac}, m_localAddresses, info, m_pelmoraFolder);

    m_w.cbIP_Remoto->clear();
    m_w.cbIP_Remoto->addItems(plan.remoteItems);
    setComboText(m_w.cbIP_Remoto, plan.remoteText);
    m_w.cbGATEWAY->clear();
    m_w.cbGATEWAY->addItems(plan.gatewayItems);
    // An index below zero selects nothing, and the edit text is then cleared so that no old
    // gateway text stays on screen.
    m_w.cbGATEWAY->setCurrentIndex(plan.gatewayIndex);
    if (plan.gatewayIndex < 0)
        m_w.cbGATEWAY->setEditText(QString());
    m_w.edMASK->setText(plan.mask);
    m_w.edMAC->setText(plan.mac);
    m_w.edIPLOCAL->setText(plan.ipLocal);
    // Cleared so that a series started before any send does not print the end-of-series notice.
    m_state.ConfigJustSent = false;
}

void UdpAddressing::FormActivate()
{
    // The flag lives in the shared UdpWindowState, not in this object, so this setup runs once for
    // as long as the flag stays set.
    if (m_state.FirstActivationDone)
        return;
    // Called directly so that the upper-casing and the character count in Label1 are applied to
    // the text already in the field.
    edMACChange();
    m_w.edMAC->setFocus();
    m_w.edMAC->end(false);
    m_state.FirstActivationDone = true;
}

bool UdpAddressing::FormCloseQuery()
{
    if (m_closing)
        return false; // the first close is already on its way
    m_state.FirstActivationDone = true;
    m_w.edMAC->setText(m_prefixes.fourth());
    if (!m_state.PingRunning)
        return true;
    // A running series is stopped here, but the close itself is held back until closeWaitOver.
    stopSeries();
    memoSet(m_w.Memo1, QStringLiteral("AVISO:\r\nEncerrando ping... aguarde!\r\n"));
    // The window stays open with its notice while the last echo winds down;
    // the timer dies with this object if the window is destroyed meanwhile.
    m_closing = true;
    const QPointer<UdpAddressing> self(this);
    // The guard lets the signal out only if this object still exists and the close is still
    // pending.
    QTimer::singleShot(m_closeWaitMs, this, [self] {
        if (self && self->m_closing)
            emit self->closeWaitOver();
    });
    return false;
}

NetConfigFields UdpAddressing::fields() const
{
    return {m_w.edMAC->text(),
            m_w.edIPLOCAL->text(),
            m_w.edPORTAL->text(),
            m_w.cbIP_Remoto->currentText(),
            m_w.edPORTAR->text(),
            m_w.edMASK->text(),
            m_w.cbGATEWAY->currentText(),
            m_w.edSSID->text(),
            m_w.edSenha->text()};
}

void UdpAddressing::applyGateway(const NetConfigFields &checked)
{
    // The combo is only rewritten when the checks changed the gateway text.
    if (m_w.cbGATEWAY->currentText() != checked.gateway)
        setComboText(m_w.cbGATEWAY, checked.gateway);
}

void UdpAddressing::setStatus(const QString &text)
{
    m_w.statusText->setText(text);
}

void UdpAddressing::btIP_MACClick()
{
    sendUdp(NetConfigForm::Unicast);
}

void UdpAddressing::btBroadcastClick()
{
    sendUdp(NetConfigForm::Broadcast);
}

bool UdpAddressing::refuseLooseAddresses(const NetConfigFields &f)
{
    const QString problem = CheckStrictAddresses(f);
    if (problem.isEmpty())
        return false;
    memoAdd(m_w.Memo1, QStringLiteral("AVISO\r\n") + problem);
    return true;
}

void UdpAddressing::sendUdp(NetConfigForm form)
{
    // Sends are also ignored during the close wait, because afterSend would otherwise start a
    // series in a window that is closing.
    if (m_sendPending || m_closing)
        return; // one send at a time: the first is still being confirmed
    // Set before any check, so even a refused send changes the Timer1 interval that pnPingClick
    // uses next.
    m_state.PingInterval = UdpWindowState::kAfterSendIntervalMs;
    m_w.Memo1->clear();
    NetConfigFields f = fields();
    if (const QString problem = ValidateUdpFields(f, m_prefixes); !problem.isEmpty()) {
        memoAdd(m_w.Memo1, QStringLiteral("AVISO\r\n") + problem);
        return;
    }
    if (refuseLooseAddresses(f))
        return;
    // In a UDP send, an address-family problem is only a warning. afterSend prints it instead of
    // starting the series, whereas btTCPClick refuses the send.
    const QString warning = CheckAddressFamilies(f);
    applyGateway(f);
    const QByteArray frame = NetConfigFrame(f, form);
    const FrameSendReport report =
        form == NetConfigForm::Broadcast
            ? SendBroadcastFrame(m_udp, frame, kNetConfigPort, m_interfaces())
            : SendUnicastFrame(m_udp, frame, *parseIpv4(f.ipLocal), kNetConfigPort);
    // A broadcast always reports its per-interface result; a unicast only reports a failure.
    if (form == NetConfigForm::Broadcast || !report.sent())
        memoAdd(m_w.Memo1, report.memoText());
    if (!report.sent()) {
        // Nothing left the PC: a series now could only mislead.
        setStatus(QStringLiteral("Falha no envio"));
        return;
    }
    setStatus(QStringLiteral("Enviando..."));
    // UDP has no connection to close afterwards.
    waitThenConfirm(warning, false);
}

void UdpAddressing::waitThenConfirm(const QString &warning, bool closeConnection)
{
    // Set before the timer starts: sendUdp, btTCPClick and ClientSocket1Connect ignore calls until
    // the timer fires.
    m_sendPending = true;
    const QPointer<UdpAddressing> self(this);
    QTimer::singleShot(m_sendWaitMs, this, [self, warning, closeConnection] {
        if (!self || !self->m_sendPending)
            return;
        self->m_sendPending = false;
        // During a close, the confirming series is skipped, but a TCP connection is still closed.
        if (!self->m_closing)
            self->afterSend(warning);
        if (closeConnection)
            self->m_tcp.disconnectFromHost();
    });
}

void UdpAddressing::afterSend(const QString &warning)
{
    if (!warning.isEmpty()) {
        memoAdd(m_w.Memo1, QStringLiteral("VERIFIQUE:\r\n") + warning +
                               QStringLiteral("\r\nConfiguração enviada pode não funcionar!"));
        return;
    }
    // If a series is running, the first click stops it and the second starts a new one, so the
    // counts begin at zero.
    if (m_w.pnPing->isRunningColour())
        pnPingClick();
    pnPingClick();
    m_state.ConfigJustSent = true;
}

void UdpAddressing::btTCPClick()
{
    if (m_sendPending || m_closing)
        return;
    m_state.PingInterval = UdpWindowState::kAfterSendIntervalMs;
    m_w.Memo1->clear();
    NetConfigFields f = fields();
    // The first problem found wins, and the address-family check blocks the TCP send.
    QString problem = ValidateUdpFields(f, m_prefixes);
    if (problem.isEmpty())
        problem = CheckStrictAddresses(f);
    if (problem.isEmpty())
        problem = CheckAddressFamilies(f);
    applyGateway(f);
    if (!problem.isEmpty()) {
        memoAdd(m_w.Memo1, QStringLiteral("AVISO\r\n") + problem);
        return;
    }
    // Drops any earlier connection, so the next connect signal belongs to this attempt.
    m_tcp.abort();
    m_tcp.connectToHost(QHostAddress(*parseIpv4(f.ipLocal)), kNetConfigPort);
    setStatus(QStringLiteral("Conectando..."));
    // Set when the connection is requested, before any frame is written.
    m_state.ConfigJustSent = true;
}

void UdpAddressing::ClientSocket1Connect()
{
    if (m_sendPending)
        return;
    NetConfigFields f = fields();
    // The fields are read again when the connection is made, so edits made after the click go into
    // the frame.
    const QString warning = CheckAddressFamilies(f);
    applyGateway(f);
    m_tcp.write(NetConfigFrame(f, NetConfigForm::Unicast));
    setStatus(QStringLiteral("Enviando..."));
    waitThenConfirm(warning, true);
}

void UdpAddressing::ClientSocket1Error(QAbstractSocket::SocketError error)
{
    // The terminal closing its end after taking the frame is no error.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    setStatus(QStringLiteral("Erro de conexão"));
    // Aborting leaves the socket ready for the next btTCPClick.
    m_tcp.abort();
}

void UdpAddressing::pnPingClick()
{
    const QString address = m_w.edIPLOCAL->text();
    if (!hasAddressShape(address)) {
        memoSet(m_w.Memo1, QStringLiteral("AVISO\r\nVerifique endereço IP LOCAL"));
        return;
    }
    // This check is skipped while a series runs, so a click can still stop a series even when the
    // address is invalid.
    if (const QString problem = ipv4FieldProblem(QStringLiteral("IP Local"), address);
        !problem.isEmpty() && !m_w.pnPing->isRunningColour()) {
        memoSet(m_w.Memo1, QStringLiteral("AVISO\r\n") + problem);
        return;
    }
    m_w.Timer1->setInterval(m_state.PingInterval);
    if (!m_w.pnPing->isRunningColour()) {
        startSeries();
        return;
    }
    // Computed before stopSeries. For example, 2 failures plus 3 replies is 5, which is below 6,
    // so the memo shows "Cancelado...".
    const bool cut = m_state.PingFailures + m_state.PingReplies < kSeriesLength;
    stopSeries();
    if (cut)
        memoSet(m_w.Memo1, QStringLiteral("Cancelado..."));
}

void UdpAddressing::startSeries()
{
    // Bumping the counter makes echoes from earlier series stale.
    ++m_series;
    m_w.pnPing->setRunning(true);
    m_state.PingFailures = 0;
    m_state.PingReplies = 0;
    m_w.Memo1->clear();
    m_state.PingRunning = true;
    m_w.Timer1->start();
}

void UdpAddressing::stopSeries()
{
    // The counter is bumped on stop too, and the interval goes back to the idle pace.
    ++m_series;
    m_state.PingInterval = UdpWindowState::kIdleIntervalMs;
    m_state.PingRunning = false;
    m_w.Timer1->stop();
    m_w.pnPing->setRunning(false);
}

void UdpAddressing::Timer1Timer()
{
    // The timer works as one shot per echo: onEcho restarts it, so the interval is the gap between
    // an answer and the next request.
    m_w.Timer1->stop();
    // Only one echo is outstanding at a time; a tick that arrives while one is pending is dropped.
    if (!m_state.PingRunning || m_echoPending)
        return;
    setStatus(QStringLiteral("Testando..."));
    const QString address = m_w.edIPLOCAL->text();
    const QString head = QStringLiteral("PING:%1 bytes=%2 TTL=%3 Timeout=%4 ")
                             .arg(address)
                             .arg(WindowPing::kDataSize)
                             .arg(WindowPing::kTtl)
                             .arg(WindowPing::kSeriesTimeoutMs);
    // The series number is captured now so that onEcho can tell whether the answer is stale.
    const quint64 series = m_series;
    m_echoPending = true;
    m_ping.echoAsync(address, WindowPing::kSeriesTimeoutMs, this,
                     [this, series, head](const EchoReply &reply) { onEcho(series, head, reply); });
}

void UdpAddressing::onEcho(quint64 series, const QString &head, const EchoReply &reply)
{
    m_echoPending = false;
    // A stale answer changes no counts. A newer series whose tick was dropped by m_echoPending
    // would stall, so its timer is restarted here.
    if (series != m_series || !m_state.PingRunning) {
        // A stopped series records nothing; a newer one may be waiting its turn.
        if (m_state.PingRunning && !m_w.Timer1->isActive())
            m_w.Timer1->start();
        return;
    }
    if (reply.outcome == EchoReply::Outcome::Unavailable) {
        // The PC cannot ping at all: that says nothing about the terminal.
        stopSeries();
        setStatus(reply.error);
        memoAdd(m_w.Memo1, head + reply.error);
        return;
    }
    // Only an answer counts as a reply, however quickly a miss came back.
    if (reply.answered() && reply.elapsedMs < kReplyLimitMs) {
        ++m_state.PingReplies;
        memoAdd(m_w.Memo1, head + QStringLiteral("Tempo<1"));
    } else {
        ++m_state.PingFailures;
        // Minutes are not shown: 1234 ms is shown as "Tempo=01:234".
        memoAdd(m_w.Memo1, head + QString::asprintf("Tempo=%02d:%03d", reply.elapsedMs / 1000,
                                                    reply.elapsedMs % 1000));
    }
    const int total = m_state.PingFailures + m_state.PingReplies;
    // Below six results, the next tick sends another echo.
    if (total < kSeriesLength) {
        m_w.Timer1->start();
        return;
    }
    memoAdd(m_w.Memo1, QStringLiteral("Disparando:%1").arg(total));
    memoAdd(m_w.Memo1, QStringLiteral("Falha:%1").arg(m_state.PingFailures));
    memoAdd(m_w.Memo1, QStringLiteral("Recebido:%1").arg(m_state.PingReplies));
    stopSeries();
    // The notice is shown only when a send set ConfigJustSent and every echo in the series was
    // answered.
    if (m_state.ConfigJustSent && m_state.PingFailures == 0)
        memoAdd(m_w.Memo1, QStringLiteral("AVISO:\r\nProcesso pode não ter sido realizado.\r\n"
                                          "Veifique parâmetro Monitor"));
    // Cleared after every complete series, so the notice is shown at most once per send.
    m_state.ConfigJustSent = false;
}

void UdpAddressing::cbIP_RemotoClick()
{
    const QString remote = m_w.cbIP_Remoto->currentText();
    const QString terminal = m_w.edIPLOCAL->text();
    if (m_w.cbGATEWAY->currentText() != kNoGateway || SameNetwork(remote, terminal))
        return;
    m_w.Memo1->clear();
    // When no moved address comes back, the field is left as it is and a warning is shown.
    if (const auto moved = MoveToNetwork(terminal, remote))
        m_w.edIPLOCAL->setText(*moved);
    else
        memoAdd(m_w.Memo1, QStringLiteral("VERIFIQUE:\r\nConfiguração do IP Local."));
}

void UdpAddressing::edMACChange()
{
    const QString text = m_w.edMAC->text();
    const QString upper = text.toUpper();
    // setText fires the change handler again; the early return keeps the label from being set
    // twice, and the caret is put back because setText moves it.
    if (upper != text) {
        const int caret = m_w.edMAC->cursorPosition();
        m_w.edMAC->setText(upper);
        m_w.edMAC->setCursorPosition(caret);
        return; // the change of case calls back here
    }
    m_w.Label1->setText(QStringLiteral("MAC Address:%1").arg(text.size()));
}

void UdpAddressing::edMACKeyUp()
{
    // Focus moves on only at exactly kMacDigits characters, not when the text is longer.
    if (m_w.edMAC->text().size() == kMacDigits)
        m_w.edIPLOCAL->setFocus();
}

void UdpAddressing::edIPLOCALEnter()
{
    // Moves the caret to the end without selecting text.
    m_w.edIPLOCAL->end(false);
}
