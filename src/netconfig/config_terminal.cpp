#include "netconfig/config_terminal.h"

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/delphi_format.h"
#include "platform/ipv4_text.h"
#include "platform/prompts.h"

#include <QHostAddress>
#include <algorithm>

namespace {

const QString kConnecting = QStringLiteral("Conectando...");
const QString kConnected = QStringLiteral("Conectado!");
const QString kDisconnected = QStringLiteral("Desconectado...");
const QString kConnectFailed = QStringLiteral("Falha na conexão...");
const QString kSeriesEnd = QStringLiteral("--------------------------//-------------------------");

// The terminal's menu names its save key on the first line in either language.
bool offersSave(const QString &firstLine)
{
    return firstLine.contains(QLatin1String("para gravar")) ||
           firstLine.contains(QLatin1String("Press: '&' to save"));
}

constexpr int kEchoDataSize = 56;
constexpr int kEchoTtl = 64;
constexpr int kEchoTimeoutMs = 1000;
constexpr int kMacDigits = 12;

} // namespace

ConfigTerminal::ConfigTerminal(const Platform &platform, ConfigTermState &state,
                               QString vendorPrefix, QObject *parent)
    : QObject(parent), m_platform(platform), m_state(state), m_vendorPrefix(std::move(vendorPrefix))
{
    m_socket.setObjectName(QStringLiteral("ClientSocket1"));
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(kPingIntervalMs);
    m_tmSocketDesconecta.setObjectName(QStringLiteral("tmSocketDesconecta"));
    m_tmSocketDesconecta.setInterval(kSaveDisconnectMs);
    m_tmSocketDesconecta.setTimerType(Qt::PreciseTimer);

    // A blank line pair until the terminal draws something.
    m_view = {QStringLiteral(" "), QStringLiteral(" ")};

    connect(&m_socket, &QTcpSocket::connected, this, &ConfigTerminal::ClientSocket1Connect);
    connect(&m_socket, &QTcpSocket::readyRead, this, &ConfigTerminal::ClientSocket1Read);
    connect(&m_socket, &QTcpSocket::disconnected, this, &ConfigTerminal::ClientSocket1Disconnect);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &ConfigTerminal::ClientSocket1Error);
    connect(&m_socket, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        emit activeChanged(s != QAbstractSocket::UnconnectedState);
    });
    connect(&m_timer1, &QTimer::timeout, this, &ConfigTerminal::Timer1Timer);
    connect(&m_tmSocketDesconecta, &QTimer::timeout, this,
            &ConfigTerminal::tmSocketDesconectaTimer);
}

ConfigTerminal::~ConfigTerminal()
{
    // The socket goes down with the window without telling a view that is
    // already being destroyed.
    m_socket.disconnect(this);
    m_socket.abort();
}

bool ConfigTerminal::isConnected() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

bool ConfigTerminal::isActive() const
{
    return m_socket.state() != QAbstractSocket::UnconnectedState;
}

void ConfigTerminal::tbConectarClick()
{
    m_state.screen.clearFromCursorRow();
    emit fontSizeReset();
    if (m_address.isEmpty())
        return;
    m_state.terminalMac = m_state.lookUpMac(m_address);
    if (isActive()) {
        closeConnection();
    } else {
        // A hang-up still pending from a save belongs to the previous session.
        m_tmSocketDesconecta.stop();
        const std::optional<quint32> address = parseIpv4(m_address);
        if (address) {
            showText(kConnecting);
            m_socket.connectToHost(QHostAddress(*address), m_port);
        } else {
            // Never a name to look up, nor a text another reader takes for
            // another host ("010" as octal): the view says what is wrong.
            m_view = ipv4FieldProblem(QStringLiteral("Endereço IP"), m_address)
                         .split(QStringLiteral("\r\n"));
            emit viewChanged(m_view);
        }
    }
    emit focusRequested(Focus::SendChar);
}

void ConfigTerminal::ClientSocket1Connect()
{
    showText(kConnected);
    // Wakes the terminal's menu up.
    sendBytes(QByteArrayLiteral("\r"));
}

void ConfigTerminal::ClientSocket1Read()
{
    const bool update = m_state.screen.receive(m_socket.readAll());
    if (update != m_updateOffered) {
        m_updateOffered = update;
        emit updateMenuAttached(update);
    }
    showScreen();
}

void ConfigTerminal::ClientSocket1Disconnect()
{
    showText(kDisconnected);
}

void ConfigTerminal::ClientSocket1Error(QAbstractSocket::SocketError error)
{
    // The terminal closing its end is an ordinary disconnection.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    m_socket.abort();
    showText(kConnectFailed);
}

void ConfigTerminal::closeConnection()
{
    const auto before = m_socket.state();
    if (before == QAbstractSocket::ConnectedState) {
        m_socket.disconnectFromHost();
    } else if (before != QAbstractSocket::UnconnectedState) {
        // Giving up on a connection still being made reports no disconnection
        // of its own.
        m_socket.abort();
        showText(kDisconnected);
    }
}

void ConfigTerminal::edSendCharKeyPress(QChar key)
{
    if (isConnected())
        sendBytes(QByteArray(1, Cp1252::fromUnicode(key)));
    if (key == QLatin1Char(',') && m_view.size() > 1) {
        m_view[1] = QStringLiteral(" ");
        emit viewChanged(m_view);
    }
    if (key == QLatin1Char('&') || (key == QLatin1Char('#') && offersSave(m_view.value(0)))) {
        // The terminal writes its settings and restarts; give it the time to
        // take the key before hanging up.
        m_tmSocketDesconecta.start();
        m_view.clear();
        emit viewChanged(m_view);
    }
}

void ConfigTerminal::tmSocketDesconectaTimer()
{
    m_tmSocketDesconecta.stop();
    closeConnection();
}

void ConfigTerminal::reProcessaMouseDown()
{
    emit focusRequested(isConnected() ? Focus::SendChar : Focus::Address);
}

void ConfigTerminal::tbPingClick()
{
    if (m_address.isEmpty())
        return;
    if (m_pingRunning && m_pingCount >= kPingsPerSeries)
        return;
    if (m_echoPending) {
        // One echo at a time: the click is served as soon as this one ends.
        m_clickQueued = true;
        return;
    }
    ping();
}

void ConfigTerminal::ping()
{
    if (m_pingCount == 0) {
        m_view.clear();
        emit viewChanged(m_view);
    }
    m_timer1.stop();
    m_echoPending = true;
    EchoRequest request;
    request.address = m_address;
    request.dataSize = kEchoDataSize;
    request.ttl = kEchoTtl;
    request.timeoutMs = kEchoTimeoutMs;
    m_platform.icmp->echoAsync(request, this, [this](const EchoReply &reply) { echoDone(reply); });
}

void ConfigTerminal::echoDone(const EchoReply &reply)
{
    m_echoPending = false;
    const QString time = FormatDateTime(QStringLiteral("hh:mm:ss:zzz"), m_platform.clock->now());
    if (reply.outcome == EchoReply::Outcome::Unavailable) {
        // The PC cannot ping at all: say why once instead of reporting misses.
        addLine(QStringLiteral("%1 - %2").arg(time, reply.error));
        m_clickQueued = false;
        endPingSeries();
        return;
    }
    const QString outcome =
        reply.answered() ? QStringLiteral("Respondendo") : QStringLiteral("Sem Resposta");
    addLine(QStringLiteral("%1 - %2 [%3]").arg(time, outcome).arg(m_pingCount + 1));
    // A silent terminal gets more time before the next try.
    m_timer1.setInterval(reply.answered() ? kPingIntervalMs
                                          : m_timer1.interval() + kPingIntervalMs);
    m_timer1.start();
    if (!m_pingRunning) {
        m_pingRunning = true;
        emit pingStateChanged(true);
    }
    if (m_clickQueued) {
        m_clickQueued = false;
        tbPingClick();
    }
}

void ConfigTerminal::Timer1Timer()
{
    m_timer1.stop();
    if (m_pingCount >= kPingsPerSeries - 1) {
        endPingSeries();
        return;
    }
    ++m_pingCount;
    tbPingClick();
}

void ConfigTerminal::endPingSeries()
{
    m_timer1.stop();
    m_pingCount = 0;
    m_timer1.setInterval(kPingIntervalMs);
    addLine(kSeriesEnd);
    if (m_pingRunning) {
        m_pingRunning = false;
        emit pingStateChanged(false);
    }
}

void ConfigTerminal::Update1Click()
{
    QString mac = m_state.terminalMac.toUpper();
    bool answered = true;
    if (mac.isEmpty() || !mac.contains(m_vendorPrefix)) {
        // Preset with the maker's prefix so only the device part is typed.
        const auto typed =
            m_platform.prompts->input(QStringLiteral("Endereço MAC"),
                                      QStringLiteral("Digite o endereço MAC"), m_vendorPrefix);
        answered = typed.has_value();
        mac = typed.value_or(QString()).toUpper();
    }
    if (answered) {
        if (mac.size() == kMacDigits) {
            // The terminal expects its own MAC read backwards as the go-ahead.
            QString code = mac;
            std::reverse(code.begin(), code.end());
            sendBytes(Cp1252::fromUnicode(code) + '\r');
        } else {
            m_platform.prompts->message(QStringLiteral("Endereço MAC com 12 dígitos."),
                                        QStringLiteral("Aviso"), Prompts::Icon::Warning);
        }
    }
    m_state.terminalMac.clear();
    emit focusRequested(Focus::SendChar);
}

void ConfigTerminal::FormCloseQuery()
{
    m_timer1.stop();
    m_tmSocketDesconecta.stop();
    closeConnection();
}

void ConfigTerminal::showText(const QString &text)
{
    m_view = QStringList{text};
    emit viewChanged(m_view);
}

void ConfigTerminal::addLine(const QString &line)
{
    m_view.append(line);
    emit viewChanged(m_view);
}

void ConfigTerminal::showScreen()
{
    m_view.clear();
    for (const QByteArray &line : m_state.screen.lines())
        m_view.append(Cp1252::toUnicode(line));
    emit viewChanged(m_view);
}

void ConfigTerminal::sendBytes(const QByteArray &bytes)
{
    if (isConnected())
        m_socket.write(bytes);
}
