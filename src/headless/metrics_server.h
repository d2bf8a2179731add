#pragma once
// Serves GET /metrics over HTTP with Qt HTTP Server for Prometheus to scrape;
// every other path is 404.

#include <QHostAddress>
#include <QObject>
#include <functional>
#include <memory>

class QHttpServer;
class QTcpServer;

class MetricsServer final : public QObject
{
    Q_OBJECT
public:
    // page() is asked for the body at every scrape.
    explicit MetricsServer(std::function<QByteArray()> page, QObject *parent = nullptr);
    ~MetricsServer() override;

    // False with the reason (the address and port, and why) when it cannot
    // listen there.
    bool listen(const QHostAddress &address, quint16 port, QString *error);
    // The port listened on (the one chosen when 0 was asked for).
    [[nodiscard]] quint16 port() const;

private:
    std::function<QByteArray()> m_page;
    std::unique_ptr<QHttpServer> m_http;
    QTcpServer *m_tcp = nullptr; // the HTTP server's, once bound
};
