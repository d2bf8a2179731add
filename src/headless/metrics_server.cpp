#include "headless/metrics_server.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTcpServer>

namespace {
// The content type Prometheus expects of the text exposition format.
const QByteArray kContentType = QByteArrayLiteral("text/plain; version=0.0.4; charset=utf-8");
} // namespace

MetricsServer::MetricsServer(std::function<QByteArray()> page, QObject *parent)
    : QObject(parent), m_page(std::move(page)), m_http(std::make_unique<QHttpServer>())
{
    m_http->route(QStringLiteral("/metrics"), [this] {
        return QHttpServerResponse(kContentType, m_page());
    });
}

MetricsServer::~MetricsServer() = default;

bool MetricsServer::listen(const QHostAddress &address, quint16 port, QString *error)
{
    // Listening on a server of our own gives the reason of a failure, which
    // the HTTP server's own listen() does not.
    auto tcp = std::make_unique<QTcpServer>();
    if (!tcp->listen(address, port)) {
        if (error)
            *error = QStringLiteral("cannot serve metrics on %1:%2: %3")
                         .arg(address.toString())
                         .arg(port)
                         .arg(tcp->errorString());
        return false;
    }
    m_tcp = tcp.release();
    m_tcp->setParent(m_http.get()); // it lives and goes with the HTTP server
    m_http->bind(m_tcp);
    return true;
}

quint16 MetricsServer::port() const
{
    return m_tcp ? m_tcp->serverPort() : quint16(0);
}
