/*
 * Formats the Log.txt lines and appends them one call at a time. The file is opened and closed for
 * each line, so nothing stays open between events. The header is written only when the file does
 * not exist at the time of the call.
 */
#include "server/log_file.h"

#include "platform/cp1252.h"
#include "platform/delphi_format.h"

#include <QFile>

const QString LogFile::kFileName = QStringLiteral("Log.txt");

namespace {

const QString kGap = QString(12, QLatin1Char(' '));
const QString kIndexGap = QString(22, QLatin1Char(' '));

// "dd/mm - hh:mm:ss", the stamp of every line but the accept line.
QString dashedStamp(const QDateTime &now)
{
    return FormatDateTime(QStringLiteral("dd/mm"), now) + QStringLiteral(" - ") +
           FormatDateTime(QStringLiteral("hh:mm:ss"), now);
}

} // namespace

namespace LogLines {

QString header()
{
    return QStringLiteral("Data/Hora") + QString(19, QLatin1Char(' ')) +
           QStringLiteral("Endereço IP") + QString(24, QLatin1Char(' ')) + QStringLiteral("Indice");
}

QString accepted(const QDateTime &now, const QString &ip, int activeIndex)
{
    // Only the accept line joins date and time with two blanks and ends with the index. The other
    // lines use dashedStamp, which puts " - " between date and time.
    return FormatDateTime(QStringLiteral("dd/mm  hh:mm:ss"), now) + kGap + ip + kIndexGap +
           QString::number(activeIndex);
}

QString disconnected(const QDateTime &now, const QString &ip)
{
    return dashedStamp(now) + kGap + ip + kIndexGap + QStringLiteral("Desconectado");
}

QString serverStopped(const QDateTime &now)
{
    return QStringLiteral("Conexão desativado: ") + dashedStamp(now) + kGap;
}

QString windowClosed(const QDateTime &now)
{
    return QStringLiteral("Sistema Desativado: ") + dashedStamp(now) + kGap;
}

QString terminalListItem(const QString &ip)
{
    // The item starts with CR LF, so appending it leaves a blank line and then "Terminais:" before
    // the address. Each item repeats that heading.
    return QStringLiteral("\r\nTerminais:\r\n") + ip;
}

} // namespace LogLines

LogFile::LogFile(const QString &folder) : m_path(folder + kFileName) {}

bool LogFile::append(const QString &line)
{
    QFile file(m_path);
    // Existence is read before opening, because opening with Append creates the file and a later
    // check would never find it new.
    const bool isNew = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_error = file.errorString();
        return false;
    }
    QByteArray bytes;
    if (isNew)
        bytes += Cp1252::fromUnicode(LogLines::header()) + "\r\n";
    bytes += Cp1252::fromUnicode(line) + "\r\n";
    // flush pushes Qt's buffer out, so a failed write is reported here. m_error is cleared after a
    // success, so error() always describes the last call.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}
