/*
 * Runs the conversation with one terminal over a TCP socket: the window's button handlers send
 * frames, and the socket's notifications update the view and the shared ConfigSession. Incoming
 * bytes pass through m_replies, which returns complete replies; a partial reply left over is
 * flushed by a quiet timer. A write is answered by reading the record back and comparing it under
 * its own timeout, and then by a modal offer to unlock and reboot. Each closeConnection bumps
 * m_conversation, and steps deferred with resumeAfter run only while it is unchanged, so nothing
 * scheduled for one connection acts on the next.
 */
#include "tcpconfig/config_protocol.h"

#include "platform/cp1252.h"
#include "platform/ipv4_text.h"
#include "platform/prompts.h"
#include "platform/socket_errors.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_session.h"

#include <QHostAddress>
#include <QPointer>
#include <algorithm>

namespace {

// The connect button's caption doubles as the state that BtConectarClick branches on.
const QString kConnect = QStringLiteral("Conectar");
const QString kDisconnect = QStringLiteral("Desconectar");
const QString kWait = QStringLiteral("Aguarde...");
const QString kDisconnected = QStringLiteral("Desconectado");

// The buttons each event sets; those a state leaves out keep theirs.
const ButtonStates kOnConnect{.pedeStatus = true,
                              .ler = false,
                              .desbloqueio = false,
                              .gravar = false,
                              .defaultButton = false};
const ButtonStates kOnStatusGood{
    .pedeStatus = true, .ler = true, .desbloqueio = false, .gravar = false, .reboot = false};
const ButtonStates kOnRecord{.pedeStatus = true,
                             .ler = false,
                             .desbloqueio = true,
                             .gravar = false,
                             .defaultButton = false,
                             .reboot = false,
                             .log = true};
const ButtonStates kOnUnlocked{.pedeStatus = true,
                               .ler = false,
                               .desbloqueio = false,
                               .gravar = true,
                               .defaultButton = true,
                               .reboot = true};
const ButtonStates kOnRebootDeclined{
    .pedeStatus = true, .ler = false, .desbloqueio = true, .gravar = false, .reboot = true};
const ButtonStates kOnDisconnected{.pedeStatus = false,
                                   .ler = false,
                                   .desbloqueio = false,
                                   .gravar = false,
                                   .defaultButton = false,
                                   .reboot = false,
                                   .log = false};
// Used after a failed connection; only the status and log buttons are named.
const ButtonStates kOnFailure{.pedeStatus = false, .log = false};

// Matches no case in failConnection, so that failure opens no message box of its own.
constexpr int kUnknownSocketError = -1;

} // namespace

ConfigProtocol::ConfigProtocol(ConfigSession &session, ConfigView &view, Prompts &prompts,
                               QObject *parent)
    : QObject(parent), m_session(session), m_view(view), m_prompts(prompts),
      m_socket(new QTcpSocket(this))
{
    m_socket->setObjectName(QStringLiteral("skConfig"));
    connect(m_socket, &QTcpSocket::connected, this, &ConfigProtocol::skConfigConnect);
    connect(m_socket, &QTcpSocket::disconnected, this, &ConfigProtocol::skConfigDisconnect);
    connect(m_socket, &QTcpSocket::readyRead, this, &ConfigProtocol::skConfigRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ConfigProtocol::skConfigError);

    // When the bytes received so far end in a partial reply, a pause of kReplyQuietMs with nothing
    // new hands what was held to handleReply as it stands.
    m_replyQuiet.setSingleShot(true);
    m_replyQuiet.setInterval(kReplyQuietMs);
    connect(&m_replyQuiet, &QTimer::timeout, this, [this] {
        const QByteArray reply = m_replies.flush();
        if (!reply.isEmpty())
            handleReply(reply);
    });

    m_verifyWait.setSingleShot(true);
    m_verifyWait.setInterval(kVerifyWaitMs);
    // With no read-back within kVerifyWaitMs of a write, the write is reported as unverified and
    // the check ends with a failure message.
    connect(&m_verifyWait, &QTimer::timeout, this,
            [this] {
                reportWrite(ConfigWriteCheck::Result::Unverified);
                endVerify(QStringLiteral("Terminal Não Respondendo!"));
            });
}

ConfigProtocol::~ConfigProtocol()
{
    // The socket is a child; without this its last notifications would reach a
    // half-destroyed protocol.
    m_socket->disconnect(this);
}

bool ConfigProtocol::connected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void ConfigProtocol::closeConnection()
{
    // Bumping the counter drops every step resumeAfter has pending, and makes a reboot offer that
    // is still open give up when it returns.
    ++m_conversation;
    m_connecting = false;
    m_rebootOfferRunning = false;
    m_verifying = false;
    m_verifyWait.stop();
    m_replyQuiet.stop();
    m_replies.reset();
    // close may leave the socket closing while it sends what is queued; abort then drops it at
    // once, so the next connect starts from an unconnected socket.
    m_socket->close();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
}

void ConfigProtocol::BtConectarClick()
{
    // Any previous connection or attempt is dropped before the caption decides between connecting
    // and disconnecting.
    closeConnection();
    if (m_view.connectCaption() == kConnect) {
        // The caption turns before the address is checked, so after the empty-address message the
        // next click takes the disconnect branch.
        m_view.setConnectCaption(kDisconnect);
        m_session.disconnectRequested = false;
        const QString address = m_view.terminalAddress();
        if (address.isEmpty()) {
            showMessage(QStringLiteral("Digite o Endreço IP do Terminal"));
            return;
        }
        m_view.setStatusLine(kWait);
        // Only a plain dotted IPv4 address is tried (no octal "010"); anything
        // else fails the way a connection attempt does, through the error
        // notification.
        const std::optional<quint32> host = parseIpv4(address);
        if (!host) {
            // Digits and dots the user meant as an address ("127.0.0.010")
            // are named as the wrong field; a host name simply fails.
            const bool numeric = std::all_of(address.cbegin(), address.cend(), [](QChar c) {
                return c.isDigit() || c == QLatin1Char('.');
            });
            if (numeric)
                showMessage(ipv4FieldProblem(QStringLiteral("Endereço IP do Terminal"), address));
            // The failure arrives on the next turn of the event loop, as a socket error would,
            // after the caption and status line have been set above.
            resumeAfter(0, [this] { failConnection(kUnknownSocketError); });
            return;
        }
        // Marks an attempt in progress, which skConfigError needs in order to tell an unreachable
        // address from other network errors.
        m_connecting = true;
        m_socket->connectToHost(QHostAddress(*host), ConfigFrames::kPort);
        return;
    }
    m_socket->disconnectFromHost();
    m_session.disconnectRequested = true;
    ResetToDisconnected();
}

void ConfigProtocol::skConfigConnect()
{
    m_connecting = false;
    // A disconnect asked for while the attempt was pending ends the connection here.
    if (m_session.disconnectRequested) {
        ResetToDisconnected();
        m_session.disconnectRequested = false;
        return;
    }
    // Bytes 0 to 256 of the previous terminal's record are cleared so none of them carry over to
    // this one.
    m_session.configRecord.zero(0, RecordLayout::kClearedOnConnect);
    m_view.rememberTerminalAddress();
    m_view.setStatusLine(QStringLiteral("Conectado"));
    m_view.setButtons(kOnConnect);
    m_view.focusControl(QStringLiteral("VSenhaAtual"));
}

void ConfigProtocol::skConfigDisconnect()
{
    m_view.setStatusLine(kDisconnected);
}

void ConfigProtocol::skConfigRead()
{
    const QByteArray data = m_socket->readAll();
    if (data.isEmpty())
        return;
    // Each chunk restarts the quiet timer while a partial reply is held and stops it once the held
    // bytes complete; complete replies are handled in arrival order.
    const QList<QByteArray> replies = m_replies.feed(data);
    if (m_replies.holding())
        m_replyQuiet.start();
    else
        m_replyQuiet.stop();
    for (const QByteArray &reply : replies)
        handleReply(reply);
}

void ConfigProtocol::skConfigError(QAbstractSocket::SocketError error)
{
    // An error on a connection that is still up is not the user's concern.
    if (connected())
        return;
    int code = WinsockErrorCode(error);
    // Linux reports an address nobody answers for (no ARP reply on the local
    // network, no route beyond it) as unreachable, where the technician's
    // mistyped address used to time out: the same mistake, the same message.
    if (m_connecting && error == QAbstractSocket::NetworkError)
        code = 10060;
    m_connecting = false;
    failConnection(code);
}

void ConfigProtocol::failConnection(int winsockCode)
{
    // Each code named here gets its own message; any other code, kUnknownSocketError included,
    // only resets the window.
    switch (winsockCode) {
    case 10060:
        showMessageLater(QStringLiteral("Terminal não localizado\rVerifique endereço IP"));
        break;
    case 10061:
        showMessageLater(QStringLiteral(
            "Não foi possível se conectar!\rVerifique se outro aplicativo está sendo executado!"));
        break;
    case 10053:
        showMessageLater(
            QStringLiteral("Conexão perdida!\rVerifique se o terminal não foi desligado!"));
        break;
    default:
        break;
    }
    // Messages are deferred, so the form is cleared, the connection closed and the failure shown
    // before any box opens.
    m_view.clearForm();
    closeConnection();
    m_view.setButtons(kOnFailure);
    m_view.setStatusLine(QStringLiteral("Falha na conexão"));
}

void ConfigProtocol::BtPedeStatusClick()
{
    m_view.clearForm();
    send(ConfigFrames::statusFrame());
    // Cleared so that a good status reply leaves the focus where it is.
    m_session.loadingFlag = false;
    m_view.setStatusLine(kWait);
}

void ConfigProtocol::VSenhaAtualEnter()
{
    // The flag must be set after BtPedeStatusClick, which clears it.
    BtPedeStatusClick();
    // A good status reply then moves the focus on to "Ler".
    m_session.loadingFlag = true;
}

void ConfigProtocol::BtLerClick()
{
    if (m_view.currentPassword().isEmpty()) {
        showMessage(QStringLiteral("Digite a Senha!"));
        return;
    }
    send(ConfigFrames::readFrame(password()));
    m_view.clearForm();
    m_view.setStatusLine(kWait);
    m_session.loadingFlag = true;
}

void ConfigProtocol::BtDesbloqueioClick()
{
    if (m_view.currentPassword().isEmpty()) {
        showMessage(QStringLiteral("Digite a Senha para Desbloqueio!"));
        return;
    }
    send(ConfigFrames::unlockFrame(password()));
    m_view.setStatusLine(kWait);
}

void ConfigProtocol::BtGravarClick()
{
    // The record just written is being stored and the terminal rebooted; a
    // second write now would race the reboot.
    if (m_rebootOfferRunning)
        return;
    const QHash<QString, QString> texts = m_view.editTexts();
    if (!AllEditsFilled(texts)) {
        showMessage(QStringLiteral("Verifique a existência de campo em branco!"));
        return;
    }
    m_view.setStatusLine(kWait);

    // The box text and the record's password bytes, one byte past the six, are kept so undoWrite
    // can restore both if the terminal refuses the write.
    m_passwordBeforeWrite = texts.value(QStringLiteral("VSenhaAtual"));
    m_passwordBytesBeforeWrite = m_session.configRecord.slice(RecordLayout::kNewPassword,
                                                              RecordLayout::kNewPasswordLength + 1);
    const QString newPassword = texts.value(QStringLiteral("VNovaSenha"));
    // An unchanged password box skips the new-password rules entirely.
    if (newPassword != texts.value(QStringLiteral("VSenhaAtual"))) {
        const QByteArray bytes = Cp1252::fromUnicode(newPassword);
        if (!NewPasswordValid(bytes)) {
            showMessage(QStringLiteral("Nova Senha Deverá ter 6 Dígitos!!!"));
            return;
        }
        StoreNewPassword(m_session.configRecord, bytes);
        // The current-password box takes the new password, so the verifying read that follows the
        // write asks with it.
        m_view.setEditText(QStringLiteral("VSenhaAtual"), newPassword);
    }

    const auto text = [&texts](const char *box) {
        return Cp1252::fromUnicode(texts.value(QLatin1String(box)));
    };
    // PadForWrite sees the record and the four numeric boxes and returns the retries text to
    // store; the box shows that text when it differs from what was typed.
    const QByteArray retries =
        PadForWrite(m_session.configRecord, {text("edTimeOutR"), text("edTimeout0"),
                                             text("edTimeout1"), text("edRetries")});
    if (retries != text("edRetries"))
        m_view.setEditText(QStringLiteral("edRetries"), Cp1252::toUnicode(retries));

    // The record as sent, kept for comparison with the read-back.
    m_written = m_session.configRecord;
    send(ConfigFrames::writeFrame(m_written));
    m_view.endPasswordChange();
}

void ConfigProtocol::BtRebootClick()
{
    m_view.setStatusLine(QStringLiteral("Reiniciando..."));
    send(ConfigFrames::rebootFrame());
    // Whatever the terminal answers before the next turn of the event loop is
    // still read; then the window lets the connection go.
    resumeAfter(0, [this] { ResetToDisconnected(); });
}

void ConfigProtocol::btEscreverArquivoClick()
{
    send(ConfigFrames::logoFrame(m_session.configRecord));
}

void ConfigProtocol::ResetToDisconnected()
{
    m_view.setConnectCaption(kConnect);
    m_view.setStatusLine(kDisconnected);
    m_view.setButtons(kOnDisconnected);
    m_view.clearForm();
    closeConnection();
}

void ConfigProtocol::handleReply(const QByteArray &reply)
{
    using ConfigFrames::Reply;
    switch (ConfigFrames::classify(reply)) {
    case Reply::StatusGood:
        m_view.setButtons(kOnStatusGood);
        // Set by VSenhaAtualEnter and BtLerClick, cleared by BtPedeStatusClick.
        if (m_session.loadingFlag)
            m_view.focusControl(QStringLiteral("BtLer"));
        m_view.setStatusLine(QStringLiteral("Retorno de Status"));
        break;
    case Reply::StatusBad:
        showMessageLater(QStringLiteral("Terminal Não Respondendo!"));
        break;
    case Reply::Record:
        // While verifying, a record is the read-back of the write, not something to show.
        if (m_verifying) {
            verifyReadBack(reply);
            break;
        }
        // Text boxes filled from the record must not write it back while they fill.
        m_session.loadingFlag = true;
        // TakeReadReply fills both the session's record and its received copy from the reply.
        TakeReadReply(m_session.configRecord, m_session.receivedCopy, reply);
        m_view.showRecord();
        m_view.setButtons(kOnRecord);
        m_session.loadingFlag = false;
        m_view.setStatusLine(QStringLiteral("Retorno de Leitura"));
        break;
    case Reply::ReadRefused:
        // A refused read during the check ends verification as unverified, not as a plain refusal.
        if (m_verifying) {
            reportWrite(ConfigWriteCheck::Result::Unverified);
            endVerify(QStringLiteral("Não foi possível efetuar a leitura\rVerifique a senha"));
            break;
        }
        showMessageLater(QStringLiteral("Não foi possível efetuar a leitura\rVerifique a senha"));
        break;
    case Reply::Unlocked:
        m_view.setButtons(kOnUnlocked);
        m_view.setStatusLine(QStringLiteral("Terminal Desbloqueado"));
        break;
    case Reply::UnlockRefused:
        showMessageLater(QStringLiteral("Não foi Possível Desbloquear Terminal!"));
        break;
    case Reply::Written:
        startVerify();
        break;
    case Reply::WriteRefused:
        undoWrite();
        break;
    case Reply::RebootRefused:
        showMessageLater(QStringLiteral("Reboot Não foi concluído!"));
        break;
    case Reply::Ignored:
        break;
    }
}

void ConfigProtocol::startVerify()
{
    // A second write while the record is read back would race the check.
    m_rebootOfferRunning = true;
    m_verifying = true;
    send(ConfigFrames::readFrame(password()));
    // The wait starts after the read is sent; verifyReadBack or endVerify stops it.
    m_verifyWait.start();
}

void ConfigProtocol::verifyReadBack(const QByteArray &reply)
{
    // StoredDifferences gives the offsets where the reply differs from what was written; fieldsAt
    // names their controls for the report and the message.
    const QList<int> differences = StoredDifferences(m_written, reply);
    if (!differences.isEmpty()) {
        reportWrite(ConfigWriteCheck::Result::Mismatch, RecordLayout::fieldsAt(differences));
        endVerify(QStringLiteral("Gravação não confere com o terminal!\rCampos diferentes: %1")
                      .arg(RecordLayout::fieldsAt(differences).join(QStringLiteral(", "))));
        return;
    }
    // m_rebootOfferRunning stays set through the offer, so no second write starts until the offer
    // ends.
    m_verifying = false;
    m_verifyWait.stop();
    reportWrite(ConfigWriteCheck::Result::Verified);
    // The offer is a modal question: it opens once this socket handler has returned.
    resumeAfter(0, [this] { offerReboot(); });
}

void ConfigProtocol::endVerify(const QString &message)
{
    m_verifying = false;
    m_verifyWait.stop();
    // Clearing the flag lets a new write start after a failed check.
    m_rebootOfferRunning = false;
    m_view.setStatusLine(QStringLiteral("Falha na verificação"));
    showMessageLater(message);
}

void ConfigProtocol::reportWrite(ConfigWriteCheck::Result result, const QStringList &fields)
{
    const QHostAddress peer = m_socket->peerAddress();
    bool isV4 = false;
    // toIPv4Address succeeds for a plain IPv4 peer and for an IPv4-mapped IPv6 one, so both are
    // reported as dotted IPv4; other peers are reported as IPv6 text.
    const quint32 v4 = peer.toIPv4Address(&isV4);
    m_session.writeReports.report({isV4 ? QHostAddress(v4).toString() : peer.toString(), result,
                                   fields, QStringLiteral("TCP Config")});
}

void ConfigProtocol::undoWrite()
{
    reportWrite(ConfigWriteCheck::Result::Refused);
    // Restores the seven password bytes and the box text taken before the write; m_written is left
    // as it was.
    m_session.configRecord.write(RecordLayout::kNewPassword, m_passwordBytesBeforeWrite);
    m_view.setEditText(QStringLiteral("VSenhaAtual"), m_passwordBeforeWrite);
    m_view.setStatusLine(QStringLiteral("Gravação não realizada"));
    showMessageLater(QStringLiteral("Gravação não realizada!\rVerifique se o terminal está "
                                    "desbloqueado"));
}

void ConfigProtocol::offerReboot()
{
    // Both are taken before the question, because its nested event loop may close the connection
    // or destroy this object.
    const quint64 conversation = m_conversation;
    QPointer<ConfigProtocol> self(this);
    const bool reboot = m_prompts.askYesNo(
        QStringLiteral("Gravação realizada com sucesso!\rDeseja reiniciar o terminal para que "
                       "os\rnovo valores entrem em funcionamento?"),
        QStringLiteral("Reiniciar Microterminal"), Prompts::Icon::Information);
    // The question is modal: the window may have been closed under it.
    if (!self || conversation != m_conversation)
        return;
    // When declined, the buttons allow unlocking and rebooting later by hand.
    if (!reboot) {
        m_rebootOfferRunning = false;
        m_view.setButtons(kOnRebootDeclined);
        m_view.setStatusLine(QStringLiteral("Aviso: Reiniciar Terminal!"));
        return;
    }
    // The terminal needs time to store the record before it takes the unlock
    // and the reboot. Its replies are read while the window waits, the unlock's
    // among them.
    resumeAfter(kRebootWaitMs, [this] {
        QPointer<ConfigProtocol> self(this);
        BtDesbloqueioClick(); // may ask for the password in a modal box
        // Stops here if the box's event loop destroyed this object; the conversation check in
        // resumeAfter covers a closed connection.
        if (!self)
            return;
        resumeAfter(kRebootWaitMs, [this] {
            m_rebootOfferRunning = false;
            BtRebootClick();
        });
    });
}

void ConfigProtocol::send(const QByteArray &frame)
{
    // Frames sent while unconnected are dropped without notice; flush pushes the bytes to the
    // socket without waiting for the event loop.
    if (!connected())
        return;
    m_socket->write(frame);
    m_socket->flush();
}

void ConfigProtocol::showMessage(const QString &text)
{
    m_prompts.message(text, kConfigMessageCaption, Prompts::Icon::None);
}

void ConfigProtocol::showMessageLater(const QString &text)
{
    // Tied to this object but not to the conversation, so a message queued before a reset still
    // shows.
    QTimer::singleShot(0, this, [this, text] { showMessage(text); });
}

void ConfigProtocol::resumeAfter(int ms, std::function<void()> step)
{
    const quint64 conversation = m_conversation;
    // PreciseTimer keeps the reboot waits close to their length; the captured counter is compared
    // when the timer fires.
    QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, conversation, step = std::move(step)] {
        if (conversation == m_conversation)
            step();
    });
}

QByteArray ConfigProtocol::password() const
{
    // The box's current text in cp1252, so after a password change it is the new password.
    return Cp1252::fromUnicode(m_view.currentPassword());
}
