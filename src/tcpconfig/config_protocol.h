#pragma once
// The configuration window's conversation with a terminal on port 23: the
// connection, the requests behind the window's buttons, what each reply does
// to the buttons and the status line, and the errors the technician is told.

#include "tcpconfig/config_frames.h"
#include "tcpconfig/config_view.h"
#include "tcpconfig/config_write_check.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

class Prompts;
struct ConfigSession;

// The caption of this window's messages: the program's title.
inline const QString kConfigMessageCaption = QStringLiteral("Varnelo");

class ConfigProtocol : public QObject
{
    Q_OBJECT
public:
    // How long a read reply that stopped short is waited for before it is
    // taken as it is.
    static constexpr int kReplyQuietMs = 200;
    // The reboot offer's two waits.
    static constexpr int kRebootWaitMs = 1500;
    // How long the record read back after a write is waited for.
    static constexpr int kVerifyWaitMs = 5000;

    ConfigProtocol(ConfigSession &session, ConfigView &view, Prompts &prompts,
                   QObject *parent = nullptr);
    ~ConfigProtocol() override;

    [[nodiscard]] QTcpSocket &socket() { return *m_socket; }
    [[nodiscard]] bool connected() const;

    // Button and key handlers.
    void BtConectarClick();
    void BtPedeStatusClick();
    void VSenhaAtualEnter();
    void BtLerClick();
    void BtDesbloqueioClick();
    void BtGravarClick();
    void BtRebootClick();
    void btEscreverArquivoClick();

    // Socket notifications.
    void skConfigConnect();
    void skConfigDisconnect();
    void skConfigRead();
    void skConfigError(QAbstractSocket::SocketError error);

    void ResetToDisconnected();
    // The window is closing: the connection goes with it.
    void closeConnection();

    // True from a write reply until the reboot offer it starts has ended (or
    // the verification before it has failed).
    [[nodiscard]] bool rebootOfferRunning() const { return m_rebootOfferRunning; }
    // True while the record just written is being read back.
    [[nodiscard]] bool verifying() const { return m_verifying; }

private:
    void handleReply(const QByteArray &reply);
    void offerReboot();
    // The terminal took the record: read it back before anything else.
    void startVerify();
    void verifyReadBack(const QByteArray &reply);
    void endVerify(const QString &message);
    // The terminal refused the record: it keeps its old password.
    void undoWrite();
    // Announces how the last write ended.
    void reportWrite(ConfigWriteCheck::Result result, const QStringList &fields = {});
    void failConnection(int winsockCode);
    void send(const QByteArray &frame);
    void showMessage(const QString &text);
    // A message caused by the terminal: shown once the socket handler that
    // received it has returned, so the socket keeps being read meanwhile.
    void showMessageLater(const QString &text);
    // Runs step after ms milliseconds, unless the protocol is gone or the
    // conversation it belongs to has been closed in the meantime.
    void resumeAfter(int ms, std::function<void()> step);
    [[nodiscard]] QByteArray password() const;

    ConfigSession &m_session;
    ConfigView &m_view;
    Prompts &m_prompts;
    QTcpSocket *m_socket;
    ReplyAssembler m_replies;
    QTimer m_replyQuiet;
    // Counts closed connections: a step resumed after a wait belongs to the
    // conversation that started it and is dropped once that one is closed.
    quint64 m_conversation = 0;
    // A connection attempt is under way (no connect notification yet).
    bool m_connecting = false;
    bool m_rebootOfferRunning = false;
    // The last record sent and what the write changed of the window's password.
    ConfigRecord m_written;
    QString m_passwordBeforeWrite;
    QByteArray m_passwordBytesBeforeWrite;
    bool m_verifying = false;
    QTimer m_verifyWait;
};
