#pragma once
// Many sockets watched through one epoll instance, which the event loop sees
// as a single descriptor. A pass of the loop then costs the same with one
// terminal as with a whole site, and only the sockets that are ready are
// looked at: polling every socket on every pass was a quarter of the program's
// time with 254 terminals typing.

#include <QHash>
#include <QObject>

class QSocketNotifier;

class ReadinessWatch final : public QObject
{
    Q_OBJECT
public:
    // Told what a watched descriptor is ready for. It may remove any entry,
    // its own included, and add new ones.
    class Client
    {
    public:
        virtual void readyToRead() = 0;
        virtual void readyToWrite() = 0;
        // The peer is gone or the socket failed, with nothing left to read.
        virtual void hungUp() = 0;

    protected:
        ~Client() = default;
    };

    // Ready descriptors handled in one turn of the event loop; the rest wait
    // for the next turn, so that the window keeps its share.
    static constexpr int kBatch = 64;

    explicit ReadinessWatch(QObject *parent = nullptr);
    ~ReadinessWatch() override;
    ReadinessWatch(const ReadinessWatch &) = delete;
    ReadinessWatch &operator=(const ReadinessWatch &) = delete;

    // Watches descriptor for reading; 0 when it cannot be watched.
    quint64 add(int descriptor, Client &client);
    // Also watches for room to write while wanted.
    void setWriteWanted(quint64 token, bool wanted);
    // After this the client hears nothing more, even from a turn under way.
    void remove(quint64 token);

private:
    void handleReady();

    struct Entry
    {
        int descriptor;
        Client *client;
        bool writeWanted;
    };

    int m_epoll = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<quint64, Entry> m_entries;
    quint64 m_lastToken = 0;
};
