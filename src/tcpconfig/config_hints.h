#pragma once
// The help text each control of the configuration window shows while the
// mouse rests on it, and how long it stays.

#include <QList>
#include <QString>
#include <QStringList>

namespace ConfigHints {

inline constexpr int kShowMs = 8000;

struct Hint
{
    QStringList controls; // objectNames of the controls that show it
    QString text;
};

// Every control's hint, in no particular order; "Default" names the settings
// file at settingsPath as the place its configuration is kept.
[[nodiscard]] QList<Hint> all(const QString &settingsPath);

} // namespace ConfigHints
