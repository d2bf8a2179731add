#pragma once
// One terminal of a batch: connect to port 23, status, read, unlock, write the
// record with the profile's fields, read it back and compare, and reboot when
// asked; a state machine driven by the socket's notifications and one timer
// per step, so a terminal that never answers ends with that said.

#include "tcpconfig/batch_profile.h"
#include "tcpconfig/config_frames.h"
#include "tcpconfig/config_write_check.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSet>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <optional>

#include <optional>

struct BatchSettings
{
    ConfigRecord model;
    // The offsets the model really holds, when it came from somewhere that
    // does not carry every field (a configuration log); nothing: all of them.
    std::optional<QSet<int>> modelOffsets;
    QList<BatchProfile::Group> groups;
    QByteArray password;
    bool reboot = false;
    // Only read the terminal's record (the model terminal of a batch): the
    // job ends after the read with the record in its result.
    bool readOnly = false;
    int stepTimeoutMs = 5000;
};

struct BatchResult
{
    enum class Outcome
    {
        Ok,
        WrongPassword,
        Unreachable,
        NotAnswering, // status refused, or no answer within a step's time
        WriteRefused,
        VerifyMismatch,
        ConnectionLost,
        Cancelled
    };
    QString address;
    QString mac;
    Outcome outcome = Outcome::Cancelled;
    QList<int> differences; // stored offsets read back different from those written
    QString step;           // the step the terminal's conversation ended in
    ConfigRecord record;    // the terminal's record as first read
    qint64 elapsedMs = 0;
    bool recordTaken = false; // the terminal accepted the record written

    // How the write ended, for a terminal the batch wrote to (or tried to);
    // nothing when the batch ended before writing.
    [[nodiscard]] std::optional<ConfigWriteCheck> writeCheck() const;

    // The outcome as the results table shows it.
    [[nodiscard]] QString text() const;
};

class BatchJob : public QObject
{
    Q_OBJECT
public:
    BatchJob(QHostAddress address, const BatchSettings &settings, QObject *parent = nullptr);
    ~BatchJob() override;

    void start();
    [[nodiscard]] const BatchResult &result() const { return m_result; }

signals:
    // Emitted once; the job may then be deleted.
    void finished(const BatchResult &result);

private:
    enum class Step
    {
        Connect,
        Status,
        Read,
        Unlock,
        Write,
        ReadBack,
        Done
    };

    void onConnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void onReply(const QByteArray &reply);
    void expect(Step step, const QByteArray &frame);
    void finish(BatchResult::Outcome outcome);
    [[nodiscard]] static QString stepName(Step step);

    QHostAddress m_address;
    BatchSettings m_settings;
    QTcpSocket *m_socket;
    ReplyAssembler m_replies;
    QTimer m_replyQuiet;
    QTimer m_stepTimer;
    QElapsedTimer m_clock;
    Step m_step = Step::Connect;
    ConfigRecord m_written;
    BatchResult m_result;
};
