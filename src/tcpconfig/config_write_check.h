#pragma once
// How a configuration write to a terminal ended once its record was read back,
// announced for the session's record by whichever tool wrote it: the
// configuration window or a batch.

#include "report/outcomes.h"

#include <QObject>
#include <QString>
#include <QStringList>

struct ConfigWriteCheck
{
    using Result = WriteCheck;
    QString address;
    Result result = Result::Verified;
    QStringList fields; // names of the fields that differ
    QString origin;     // the tool that wrote
};

class ConfigWriteReports final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void report(const ConfigWriteCheck &check) { emit writeChecked(check); }

signals:
    void writeChecked(const ConfigWriteCheck &check);
};
