#pragma once
// The built-in configuration a terminal is given when the technician has none
// of his own: every control's value in the order they are set, and the record
// those values make.

#include "tcpconfig/config_record.h"

#include <QList>
#include <QString>

struct DefaultSetting
{
    QString control;
    // A box's text, a list's item text, or "1"/"0" for a check box or radio button.
    QString value;
};

[[nodiscard]] const QList<DefaultSetting> &DefaultSettings();

// A record holding every default; bytes no control owns are zero.
[[nodiscard]] ConfigRecord DefaultRecord();
