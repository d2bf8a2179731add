/*
 * Runs one terminal's configuration conversation and reports it as a BatchResult. start arms the
 * step timer and connects. Each later step is entered through expect, which sends that step's
 * frame and restarts the timer, and onReply moves on according to the classified reply for the
 * current step. Every ending goes through finish, which stops both timers, records the step
 * reached and the elapsed time, closes the socket and emits finished. Socket notifications that
 * arrive after that find Step::Done and do nothing.
 */
#include "tcpconfig/batch_job.h"

#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_protocol.h"

#include <QStringList>

QString BatchResult::text() const
{
    switch (outcome) {
    case Outcome::Ok:
        return QStringLiteral("OK");
    case Outcome::WrongPassword:
        return QStringLiteral("Senha incorreta");
    case Outcome::Unreachable:
        return QStringLiteral("Terminal não localizado");
    case Outcome::NotAnswering:
        // step is the name finish recorded, so a time-out during the read shows as "Terminal não
        // respondendo (leitura)".
        return QStringLiteral("Terminal não respondendo (%1)").arg(step);
    case Outcome::WriteRefused:
        return QStringLiteral("Gravação recusada");
    case Outcome::VerifyMismatch: {
        QStringList offsets;
        for (int offset : differences)
            offsets << QString::number(offset);
        return QStringLiteral("Verificação falhou: bytes %1")
            .arg(offsets.join(QStringLiteral(", ")));
    }
    case Outcome::ConnectionLost:
        return QStringLiteral("Conexão perdida");
    case Outcome::Cancelled:
        return QStringLiteral("Cancelado");
    }
    return {};
}

std::optional<ConfigWriteCheck> BatchResult::writeCheck() const
{
    using Result = ConfigWriteCheck::Result;
    const QString origin = QStringLiteral("Lote");
    switch (outcome) {
    case Outcome::Ok:
        return ConfigWriteCheck{address, Result::Verified, {}, origin};
    case Outcome::VerifyMismatch:
        return ConfigWriteCheck{address, Result::Mismatch, RecordLayout::fieldsAt(differences),
                                origin};
    case Outcome::WriteRefused:
        return ConfigWriteCheck{address, Result::Refused, {}, origin};
    default:
        break;
    }
    // Any other ending after the terminal accepted the write, such as a time-out or lost
    // connection during the read-back, leaves the stored record unverified; an ending before the
    // write gives no check at all.
    if (recordTaken)
        return ConfigWriteCheck{address, Result::Unverified, {}, origin};
    return std::nullopt;
}

BatchJob::BatchJob(QHostAddress address, const BatchSettings &settings, QObject *parent)
    : QObject(parent), m_address(std::move(address)), m_settings(settings),
      m_socket(new QTcpSocket(this))
{
    m_result.address = m_address.toString();
    connect(m_socket, &QTcpSocket::connected, this, &BatchJob::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &BatchJob::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &BatchJob::onError);
    // A close by the terminal or the network before finish ran ends the job as ConnectionLost; the
    // close that finish itself causes is ignored because the step is already Done.
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (m_step != Step::Done)
            finish(BatchResult::Outcome::ConnectionLost);
    });

    // The same wait for a read reply that stopped short as the configuration window's.
    m_replyQuiet.setSingleShot(true);
    m_replyQuiet.setInterval(ConfigProtocol::kReplyQuietMs);
    connect(&m_replyQuiet, &QTimer::timeout, this, [this] {
        // When the quiet interval passes while part of a reply is held, whatever the assembler
        // gathered is handled as a reply.
        const QByteArray reply = m_replies.flush();
        if (!reply.isEmpty())
            onReply(reply);
    });

    m_stepTimer.setSingleShot(true);
    connect(&m_stepTimer, &QTimer::timeout, this, [this] {
        // Expiry while still connecting means no connection was made; in any later step the
        // terminal is connected but did not answer in time.
        finish(m_step == Step::Connect ? BatchResult::Outcome::Unreachable
                                       : BatchResult::Outcome::NotAnswering);
    });
}

BatchJob::~BatchJob()
{
    // Detached so that signals the child socket emits while it is destroyed cannot call back into
    // a job that is being torn down.
    m_socket->disconnect(this);
}

void BatchJob::start()
{
    // The elapsed time covers the whole conversation, the connection included.
    m_clock.start();
    m_step = Step::Connect;
    m_stepTimer.start(m_settings.stepTimeoutMs);
    m_socket->connectToHost(m_address, ConfigFrames::kPort);
}

void BatchJob::onConnected()
{
    expect(Step::Status, ConfigFrames::statusFrame());
}

void BatchJob::onReadyRead()
{
    const QList<QByteArray> replies = m_replies.feed(m_socket->readAll());
    // The quiet timer is re-armed while the assembler holds an incomplete reply and stopped once
    // nothing is held.
    if (m_replies.holding())
        m_replyQuiet.start();
    else
        m_replyQuiet.stop();
    for (const QByteArray &reply : replies) {
        // A reply can end the job, and then the rest of the chunk is ignored.
        if (m_step == Step::Done)
            return;
        onReply(reply);
    }
}

void BatchJob::onError(QAbstractSocket::SocketError)
{
    if (m_step == Step::Done)
        return;
    // An error while connecting means the terminal is unreachable. After that, only an error that
    // left the socket unconnected ends the job; other errors are left to the step timer.
    if (m_step == Step::Connect)
        finish(BatchResult::Outcome::Unreachable);
    else if (m_socket->state() != QAbstractSocket::ConnectedState)
        finish(BatchResult::Outcome::ConnectionLost);
}

void BatchJob::onReply(const QByteArray &reply)
{
    using ConfigFrames::Reply;
    using Outcome = BatchResult::Outcome;
    const Reply meaning = ConfigFrames::classify(reply);
    switch (m_step) {
    case Step::Status:
        // A reply that is not one this step expects is ignored and leaves the step timer running,
        // so a terminal that keeps giving unexpected replies ends as NotAnswering at the time-out.
        if (meaning == Reply::StatusGood)
            expect(Step::Read, ConfigFrames::readFrame(m_settings.password));
        else if (meaning == Reply::StatusBad)
            finish(Outcome::NotAnswering);
        break;
    case Step::Read:
        if (meaning == Reply::Record) {
            ConfigRecord terminal;
            ConfigRecord received;
            TakeReadReply(terminal, received, reply);
            const TextField *mac = RecordLayout::text(QStringLiteral("edMac"));
            // The MAC comes from the terminal's own record, before any model field is applied to
            // it.
            m_result.mac = QString::fromLatin1(terminal.slice(mac->offset, mac->width));
            m_result.record = terminal;
            if (m_settings.readOnly) {
                finish(Outcome::Ok);
                break;
            }
            // m_written is kept both for the write frame and for the comparison with the record
            // read back.
            m_written = BatchProfile::apply(terminal, m_settings.model, m_settings.groups,
                                            m_settings.modelOffsets);
            expect(Step::Unlock, ConfigFrames::unlockFrame(m_settings.password));
        } else if (meaning == Reply::ReadRefused) {
            finish(Outcome::WrongPassword);
        }
        break;
    case Step::Unlock:
        if (meaning == Reply::Unlocked)
            expect(Step::Write, ConfigFrames::writeFrame(m_written));
        else if (meaning == Reply::UnlockRefused)
            finish(Outcome::WrongPassword);
        break;
    case Step::Write:
        if (meaning == Reply::Written) {
            m_result.recordTaken = true;
            // The read-back must use the password the terminal has after the write, which is the
            // model's when the Password group was written.
            expect(Step::ReadBack, ConfigFrames::readFrame(BatchProfile::passwordAfter(
                                       m_settings.model, m_settings.groups, m_settings.password)));
        } else if (meaning == Reply::WriteRefused)
            finish(Outcome::WriteRefused);
        break;
    case Step::ReadBack:
        if (meaning == Reply::Record) {
            // Any stored offset whose byte differs between what was written and what was read back
            // fails the job.
            m_result.differences = StoredDifferences(m_written, reply);
            if (!m_result.differences.isEmpty()) {
                finish(Outcome::VerifyMismatch);
                break;
            }
            if (m_settings.reboot) {
                // The reboot frame is sent only after a verified write; disconnectFromHost in
                // finish lets it go out before the socket closes.
                m_socket->write(ConfigFrames::rebootFrame());
                m_socket->flush();
            }
            finish(Outcome::Ok);
        } else if (meaning == Reply::ReadRefused) {
            finish(Outcome::WrongPassword);
        }
        break;
    case Step::Connect:
    case Step::Done:
        break;
    }
}

void BatchJob::expect(Step step, const QByteArray &frame)
{
    m_step = step;
    m_stepTimer.start(m_settings.stepTimeoutMs);
    m_socket->write(frame);
    m_socket->flush();
}

void BatchJob::finish(BatchResult::Outcome outcome)
{
    // This guard lets the timer, error, disconnect and reply paths all reach finish, while the
    // result is set and finished is emitted only once.
    if (m_step == Step::Done)
        return;
    // Taken before m_step becomes Done, so that the result names the step that was running.
    m_result.step = stepName(m_step);
    m_step = Step::Done;
    m_stepTimer.stop();
    m_replyQuiet.stop();
    m_result.outcome = outcome;
    m_result.elapsedMs = m_clock.elapsed();
    // Whatever was written (the reboot frame) goes out before the connection closes.
    m_socket->disconnectFromHost();
    // Emitted after all state is set and the timers are stopped, because a receiver may delete the
    // job.
    emit finished(m_result);
}

QString BatchJob::stepName(Step step)
{
    switch (step) {
    case Step::Connect:
        return QStringLiteral("conexão");
    case Step::Status:
        return QStringLiteral("status");
    case Step::Read:
        return QStringLiteral("leitura");
    case Step::Unlock:
        return QStringLiteral("desbloqueio");
    case Step::Write:
        return QStringLiteral("gravação");
    case Step::ReadBack:
        return QStringLiteral("verificação");
    case Step::Done:
        break;
    }
    // Done has no name; finish never records it, because it takes the name before switching to
    // Done.
    return {};
}
