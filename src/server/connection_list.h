#pragma once
// The connection list in the server's memo: a header and one fixed-column line
// per accepted terminal, closed with the disconnection time and the duration.
//
//   Endereço IP              Conectado                    Desconectado
//   127.0.0.5               02/01/26  03:04:05       ------------
//
// Columns are counted from 1, as the technicians' spreadsheets read them.

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ConnectionList {

// Marks a connection that is still open.
inline const QString kOpenMarker = QStringLiteral("------------");
inline constexpr int kDateColumn = 25;  // "dd/mm/yy  hh:mm:ss" of the connection
inline constexpr int kCloseColumn = 50; // the open marker, later the closing time
inline constexpr int kBlankWidth = 70;  // a line is the address plus 70 blanks

[[nodiscard]] QString header();
// The address, then 70 blanks carrying the connection time and the open marker.
[[nodiscard]] QString openLine(const QString &ip, const QDateTime &now);
// Writes the closing time from column 50 and appends the duration "hh:mm:ss"
// (hours keep counting past 24). A line whose connection time cannot be read
// becomes its trimmed text followed by "  ERRO".
[[nodiscard]] QString closeLine(const QString &line, const QDateTime &now);
// Why a terminal was dropped that sent without reading what it was sent.
[[nodiscard]] QString unsentOutputLine(const QString &ip, qint64 unsentBytes);

} // namespace ConnectionList

// One accepted connection: open until closedAt is set.
struct ConnectionEntry
{
    quint64 key = 0; // names the entry's line in the memo; never 0 for an entry
    QString address;
    QDateTime connectedAt;
    std::optional<QDateTime> closedAt;

    [[nodiscard]] bool isOpen() const { return !closedAt.has_value(); }
    // The memo line: the open line, or the closed one with time and duration.
    [[nodiscard]] QString line() const;
};

// The connections the server has accepted, oldest first. Every open one is
// kept; of the closed ones only the most recent maxClosed, so that a site
// whose terminals reconnect for days does not grow without end.
class ConnectionListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int kMaxClosedEntries = 20000;
    enum Role
    {
        AddressRole = Qt::UserRole + 1, // QString
        ConnectedAtRole,                // QDateTime
        ClosedAtRole,                   // QDateTime, invalid while open
        OpenRole,                       // bool
    };

    explicit ConnectionListModel(int maxClosed = kMaxClosedEntries, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the entry's memo line.
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

    // Rows out of range read as an empty entry (key 0).
    [[nodiscard]] ConnectionEntry entryAt(int row) const;
    // Row of the oldest open entry of address, or -1.
    [[nodiscard]] int findOpen(const QString &address) const;
    // Row of the oldest entry of address, open or closed, or -1.
    [[nodiscard]] int findAny(const QString &address) const;
    [[nodiscard]] int closedCount() const { return m_closed; }

    // A new open entry for address, appended; it is returned.
    ConnectionEntry open(const QString &address, const QDateTime &now);
    // Closes the oldest open entry of address and returns it as closed;
    // nothing when address has no open entry.
    std::optional<ConnectionEntry> close(const QString &address, const QDateTime &now);
    void clear();

private:
    void dropOldestClosed();

    QList<ConnectionEntry> m_entries;
    int m_maxClosed;
    int m_closed = 0;
    quint64 m_lastKey = 0;
};

// Replaces the characters of line from the 1-based column onward, one for one;
// the line keeps its length (text past its end is dropped).
[[nodiscard]] QString OverwriteAt(QString line, int column, const QString &text);
