#pragma once
// What showing a record does to the window's controls, in the order it must be
// done: check boxes and radio buttons run their handlers, which enable and
// disable other controls, so the order is part of the behaviour.

#include "tcpconfig/config_record.h"

#include <QList>

struct ShowStep
{
    enum class Kind
    {
        Text, // set the box's text to bytes
        List, // select item index (-1 or past the end: no selection)
        Check // check or uncheck a check box or radio button
    };
    Kind kind;
    QString control;
    QByteArray bytes;
    int index = -1;
    bool checked = false;
};

// The steps that fill the controls from a record.
[[nodiscard]] QList<ShowStep> ShowRecordSteps(const ConfigRecord &record);

// The text a text box shows for its field.
[[nodiscard]] QByteArray ShownFieldText(const ConfigRecord &record, const QString &box);
