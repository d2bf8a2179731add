#pragma once
// One HTTP GET for the metrics tests, answered while this thread's event loop
// keeps serving whatever runs in-process.

#include "harness/loopback_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

struct HttpAnswer
{
    bool finished = false;
    int status = 0;
    QString contentType;
    QByteArray body;
};

inline HttpAnswer HttpFetch(quint16 port, const QString &path)
{
    QNetworkAccessManager http;
    QNetworkReply *reply =
        http.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path))));
    HttpAnswer answer;
    answer.finished = waitUntil([&] { return reply->isFinished(); }, 10000);
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    answer.body = reply->readAll();
    delete reply;
    return answer;
}
