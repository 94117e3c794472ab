/*
 * Answers HTTP requests on a local port from the route table. Each new connection's bytes gather
 * in FPending until a blank line ends the headers. Answer then parses the request line, looks the
 * path up, records it in FRequests and writes a reply shaped by the route's Send mode. A path with
 * no route gets a 404 answer.
 */
#include "support/http_test_server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace support {

namespace {

QByteArray Reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

HttpTestServer::HttpTestServer()
{
    FServer.listen(QHostAddress::LocalHost, 0);
    connect(&FServer, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = FServer.nextPendingConnection()) {
            FSockets.push_back(socket);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                FPending[socket] += socket->readAll();
                // The answer goes out as soon as the header block is complete; any request body
                // that came with it is dropped when FPending is cleared in Answer.
                if (FPending[socket].contains("\r\n\r\n"))
                    Answer(socket);
            });
        }
    });
}

HttpTestServer::~HttpTestServer()
{
    for (QTcpSocket* socket : FSockets)
        socket->abort();
}

void HttpTestServer::Route(const QString& pathAndQuery, HttpRoute route)
{
    FRoutes[pathAndQuery] = std::move(route);
}

QString HttpTestServer::Base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(FServer.serverPort());
}

QUrl HttpTestServer::Url(const QString& pathAndQuery) const
{
    return QUrl(Base() + pathAndQuery);
}

void HttpTestServer::Answer(QTcpSocket* socket)
{
    const QByteArray request = FPending[socket];
    FPending[socket].clear();
    // A request line such as "GET /a?b HTTP/1.1" splits on spaces into method and path, and the
    // path with its query is the route key, so "/a?b" and "/a" are different routes.
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray method = line.value(0);
    const QString path = QString::fromLatin1(line.value(1));
    FRequests << QString::fromLatin1(method) + QLatin1Char(' ') + path;

    HttpRoute route{404, "no such page"};
    if (const auto found = FRoutes.find(path); found != FRoutes.end())
        route = found->second;
    // A stalled route leaves the socket open with no reply, so the client waits until its own
    // timeout or until the destructor aborts the socket.
    if (route.send == HttpRoute::Send::Stall)
        return;
    const bool half = route.send == HttpRoute::Send::CloseEarly || route.send == HttpRoute::Send::StallMidway;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + Reason(route.status) + "\r\n";
    answer += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
    if (route.send != HttpRoute::Send::NoContentLength)
        answer += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    if (!route.location.isEmpty())
        answer += "Location: " + route.location + "\r\n";
    answer += "\r\n";
    if (method != "HEAD")
        answer += half ? route.body.left(route.body.size() / 2) : route.body;
    socket->write(answer);
    if (route.send != HttpRoute::Send::StallMidway)
        socket->disconnectFromHost();
}

} // namespace support
