/*
 * Lays out the server's connection list as fixed-column text and holds its rows in a list model.
 * An open line puts the address at column 1, the connect stamp at kDateColumn and kOpenMarker at
 * kCloseColumn; closing overwrites the marker with the close stamp and appends the duration,
 * computed by parsing the connect stamp back out of the line. The model keeps entries in open
 * order and drops closed rows beyond m_maxClosed.
 */
#include "server/connection_list.h"

#include "platform/delphi_format.h"

namespace {

// Eight-character date, two spaces, eight-character time, which is why connectionTime reads the
// time ten columns after the date.
const QString kStampPattern = QStringLiteral("dd/mm/yy  hh:mm:ss");

// Reads exactly "NN<sep>NN<sep>NN" from text at index; false when it is not there.
bool readTriple(const QString &text, qsizetype index, QChar separator, int (&out)[3])
{
    if (index < 0 || index + 8 > text.size())
        return false;
    const QStringView part = QStringView(text).mid(index, 8);
    for (int i = 0; i < 3; ++i) {
        const QChar hi = part.at(i * 3);
        const QChar lo = part.at(i * 3 + 1);
        // isDigit also accepts non-ASCII digits, whose codes all lie above '9', so the second test
        // keeps ASCII digits only.
        if (!hi.isDigit() || !lo.isDigit() || hi.unicode() > '9' || lo.unicode() > '9')
            return false;
        if (i < 2 && part.at(i * 3 + 2) != separator)
            return false;
        out[i] = (hi.unicode() - '0') * 10 + (lo.unicode() - '0');
    }
    return true;
}

// The connection time written in columns 25-32 (date) and 35-42 (time).
QDateTime connectionTime(const QString &line, const QDateTime &now)
{
    int date[3] = {};
    int time[3] = {};
    if (!readTriple(line, ConnectionList::kDateColumn - 1, QLatin1Char('/'), date) ||
        !readTriple(line, ConnectionList::kDateColumn + 9, QLatin1Char(':'), time))
        return {};
    // The two-digit year is placed in the century of now's year.
    const int century = now.date().year() / 100 * 100;
    const QDate d(century + date[2], date[1], date[0]);
    const QTime t(time[0], time[1], time[2]);
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

QString formatDuration(qint64 seconds)
{
    // Hours do not wrap at 24: 90,000 seconds print as "25:00:00"; a negative span prints as
    // "00:00:00".
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString OverwriteAt(QString line, int column, const QString &text)
{
    // Columns are 1-based; characters falling before the line are skipped and those past its end
    // dropped, so the line never grows: OverwriteAt("abc", 2, "XYZ") gives "aXY".
    const qsizetype start = column - 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype at = start + i;
        if (at < 0)
            continue;
        if (at >= line.size())
            break;
        line[at] = text.at(i);
    }
    return line;
}

namespace ConnectionList {

QString header()
{
    QString line(kBlankWidth, QLatin1Char(' '));
    line = OverwriteAt(line, 1, QStringLiteral("Endereço IP"));
    line = OverwriteAt(line, kDateColumn, QStringLiteral(" Conectado"));
    line = OverwriteAt(line, kCloseColumn, QStringLiteral("      Desconectado"));
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

QString openLine(const QString &ip, const QDateTime &now)
{
    // The trailing blanks give OverwriteAt columns to write the stamp and marker into.
    QString line = ip + QString(kBlankWidth, QLatin1Char(' '));
    line = OverwriteAt(line, kDateColumn, FormatDateTime(kStampPattern, now));
    return OverwriteAt(line, kCloseColumn, kOpenMarker);
}

QString closeLine(const QString &line, const QDateTime &now)
{
    const QDateTime connected = connectionTime(line, now);
    // A line whose connect stamp does not parse is kept, trimmed, with "  ERRO" and no duration.
    if (!connected.isValid())
        return line.trimmed() + QStringLiteral("  ERRO");
    const QString closed = OverwriteAt(line, kCloseColumn, FormatDateTime(kStampPattern, now));
    // The parsed stamp has whole seconds only, so the connect time's milliseconds are lost from
    // the duration.
    return closed + formatDuration(connected.secsTo(now));
}

QString unsentOutputLine(const QString &ip, qint64 unsentBytes)
{
    return QStringLiteral("IP %1: desconectado, %2 bytes não lidos pelo terminal")
        .arg(ip)
        .arg(unsentBytes);
}

} // namespace ConnectionList

QString ConnectionEntry::line() const
{
    const QString opened = ConnectionList::openLine(address, connectedAt);
    return closedAt ? ConnectionList::closeLine(opened, *closedAt) : opened;
}

// A negative limit is taken as 0, which drops each row as soon as it closes.
ConnectionListModel::ConnectionListModel(int maxClosed, QObject *parent)
    : QAbstractListModel(parent), m_maxClosed(std::max(maxClosed, 0))
{
}

int ConnectionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant ConnectionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ConnectionEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.line();
    case AddressRole:
        return entry.address;
    case ConnectedAtRole:
        return entry.connectedAt;
    case ClosedAtRole:
        return entry.closedAt.value_or(QDateTime());
    case OpenRole:
        return entry.isOpen();
    default:
        return {};
    }
}

ConnectionEntry ConnectionListModel::entryAt(int row) const
{
    // Out-of-range rows give a default entry.
    if (row < 0 || row >= rowCount())
        return {};
    return m_entries.at(row);
}

int ConnectionListModel::findOpen(const QString &address) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const ConnectionEntry &entry = m_entries.at(row);
        if (entry.isOpen() && entry.address == address)
            return row;
    }
    return -1;
}

int ConnectionListModel::findAny(const QString &address) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (m_entries.at(row).address == address)
            return row;
    }
    return -1;
}

ConnectionEntry ConnectionListModel::open(const QString &address, const QDateTime &now)
{
    // Keys come from a counter that clear does not reset, so a model never hands out the same key
    // twice.
    const ConnectionEntry entry{++m_lastKey, address, now, std::nullopt};
    beginInsertRows({}, rowCount(), rowCount());
    m_entries.append(entry);
    endInsertRows();
    return entry;
}

std::optional<ConnectionEntry> ConnectionListModel::close(const QString &address,
                                                          const QDateTime &now)
{
    if (address.isEmpty())
        return std::nullopt;
    // findOpen scans from the top, so with two open entries for one address the earlier opened is
    // closed.
    const int row = findOpen(address);
    if (row < 0)
        return std::nullopt;
    m_entries[row].closedAt = now;
    // The copy is taken before trimming, so it is returned even when the trim removes this very
    // row.
    const ConnectionEntry closed = m_entries.at(row);
    ++m_closed;
    emit dataChanged(index(row), index(row));
    while (m_closed > m_maxClosed)
        dropOldestClosed();
    return closed;
}

void ConnectionListModel::dropOldestClosed()
{
    // Removes the closed row nearest the top, the earliest opened among the closed ones; open rows
    // are skipped and keep their place.
    for (int row = 0; row < rowCount(); ++row) {
        if (m_entries.at(row).isOpen())
            continue;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        --m_closed;
        endRemoveRows();
        return;
    }
}

void ConnectionListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    m_closed = 0;
    endResetModel();
}
