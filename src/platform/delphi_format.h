#pragma once
// Date and time patterns in the notation the program's logs and screens use
// (Delphi FormatDateTime): d dd m mm yy yyyy h hh n nn s ss z zzz, where m/mm
// right after h/hh means minutes; text in double or single quotes is literal;
// any other character is copied.

#include <QDateTime>
#include <QString>

[[nodiscard]] QString FormatDateTime(const QString &pattern, const QDateTime &time);
