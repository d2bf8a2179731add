#pragma once
// Date and time patterns in the notation the program's logs and screens use
// (Delphi FormatDateTime): d dd m mm yy yyyy h hh n nn s ss z zzz, where m/mm
// after h/hh (with only non-letters between) means minutes; ddd/dddd and
// mmm/mmmm give Brazilian day and month names, ddddd/c/t/tt the Brazilian short
// date and times; am/pm, ampm and a/p switch hours to a 12-hour clock; text in
// double or single quotes is literal; any other character is copied.

#include <QDateTime>
#include <QString>

[[nodiscard]] QString FormatDateTime(const QString &pattern, const QDateTime &time);
