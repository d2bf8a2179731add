#pragma once
// The terminals file: one simulated terminal a line, its address first and
// then the fields that set it apart from the command line's defaults (MAC,
// display size, mode, password, record file, the devices fitted). Every bad
// line is reported as "FILE:LINE: reason" so a whole classroom's file can be
// mended in one go.

#include "sim_unit.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TerminalsFile
{
    QList<SimUnitSettings> units; // numbered 1.. in the file's order
    QStringList errors;           // empty when every line can be used
};

// text: the file's contents. fileName: the name as given, for the messages;
// record files named relative to it are taken from its folder. defaults: what
// a line gets for every field it does not name (defaults.allowNetwork lets
// addresses outside 127.0.0.0/8 through).
[[nodiscard]] TerminalsFile ParseTerminalsFile(const QByteArray &text, const QString &fileName,
                                               const SimUnitSettings &defaults);

// The format's description for --help.
[[nodiscard]] QString TerminalsFileHelp();
