#pragma once
// Reads lines from a file descriptor (standard input) as they arrive, without
// blocking the event loop, so a script can be typed or piped in while the
// terminals run.

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <memory>

class LineReader : public QObject
{
    Q_OBJECT

public:
    explicit LineReader(int fd, QObject *parent = nullptr);
    void start();

signals:
    void line(const QByteArray &line);
    void finished();

private:
    void readAvailable();
    void emitLines(bool atEnd);

    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_pending;
    bool m_done = false;
};
