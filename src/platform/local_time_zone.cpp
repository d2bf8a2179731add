/*
 * Sets TZ to ":/etc/localtime" once, unless TZ is already set or the file is missing, and makes
 * the C library take it at once.
 */
#include "platform/local_time_zone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

void SettleLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    const QString zoneFile = QStringLiteral("/etc/localtime");
    if (!QFileInfo::exists(zoneFile))
        return;
    qputenv("TZ", ":" + zoneFile.toLocal8Bit());
    tzset();
}
