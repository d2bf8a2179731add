#pragma once
// The readable configuration log: the sixteen-line entry each "Log Conf."
// press appends, made from what the window's controls show at that moment.

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace ConfigLog {

inline const QString kFileName = QStringLiteral("logcfg.txt");

// What the window shows: the text of every edit box and the text of every
// list's selected item, by control name (a list without a selection is left
// out), and the names of the checked check boxes and radio buttons.
struct Form
{
    QHash<QString, QString> texts;
    QSet<QString> checked;
};

// The entry's lines, without line ends; nothing when a list the entry shows
// has no selected item.
[[nodiscard]] std::optional<QStringList> entry(const Form &form, const QDateTime &now);

// The file in folder whose name matches name without regard to case (the
// exact name first); empty when there is none.
[[nodiscard]] QString findIgnoringCase(const QString &folder, const QString &name);

// Appends the lines, cp1252 with CR LF, to the log in folder, creating it when
// missing; the whole entry is written at once. False when it could not be.
[[nodiscard]] bool append(const QString &folder, const QStringList &lines);

} // namespace ConfigLog
