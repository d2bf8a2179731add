#pragma once
// Log.txt, the technician's record of connections, disconnections, server stops
// and program closes: cp1252 lines with CR LF, appended one at a time, the
// column header written first when the file is created.

#include <QDateTime>
#include <QString>

namespace LogLines {

[[nodiscard]] QString header();
// activeIndex: the number of active connections minus one.
[[nodiscard]] QString accepted(const QDateTime &now, const QString &ip, int activeIndex);
[[nodiscard]] QString disconnected(const QDateTime &now, const QString &ip);
[[nodiscard]] QString serverStopped(const QDateTime &now);
[[nodiscard]] QString windowClosed(const QDateTime &now);
// One item of the terminal list that follows the window-closed line: a blank
// line, "Terminais:", then the terminal's address.
[[nodiscard]] QString terminalListItem(const QString &ip);

} // namespace LogLines

class LogFile
{
public:
    static const QString kFileName; // "Log.txt"

    // folder ends in '/'.
    explicit LogFile(const QString &folder);

    // Appends one line (CR LF added), creating the file with the header line
    // first. False, with error() saying why, when it cannot be written.
    [[nodiscard]] bool append(const QString &line);
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const QString &path() const { return m_path; }

private:
    QString m_path;
    QString m_error;
};
