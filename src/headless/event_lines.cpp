/*
 * Turns each terminal event, or a line of the monitor's own, into a QJsonObject with the common
 * keys plus those of its kind, written compactly with a line end. QJsonObject keeps its keys
 * sorted, which is where the alphabetical order comes from.
 */
#include "headless/event_lines.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace EventLines {

namespace {

QString isoTime(const QDateTime &time)
{
    // Converted to UTC first, so the text ends in "Z" with milliseconds, for example
    // "2026-12-13T10:15:02.120Z".
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

QByteArray line(const TerminalEvent &event)
{
    QJsonObject object{{QStringLiteral("event"), TerminalEvents::kindName(event.kind)},
                       {QStringLiteral("address"), event.address},
                       {QStringLiteral("mac"), event.mac},
                       {QStringLiteral("time"), isoTime(event.time)}};
    if (event.kind == TerminalEvent::Kind::Echo)
        object.insert(QStringLiteral("ms"), event.elapsedMs);
    if (event.kind == TerminalEvent::Kind::Data)
        object.insert(QStringLiteral("hex"), QString::fromLatin1(event.data.toHex()));
    return compact(object);
}

QByteArray monitorLine(const QString &name, const QDateTime &time, const QString &message)
{
    QJsonObject object{{QStringLiteral("event"), name}, {QStringLiteral("time"), isoTime(time)}};
    // An empty message leaves the key out instead of writing "message":"".
    if (!message.isEmpty())
        object.insert(QStringLiteral("message"), message);
    return compact(object);
}

} // namespace EventLines
