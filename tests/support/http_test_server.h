#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>
#include <map>
#include <utility>
#include <vector>

class QTcpSocket;

// A web server on 127.0.0.1 (a free port) that answers from a route table,
// in this thread: it answers while the code under test waits and lets
// events run. Every answer closes its connection.
//
//     support::HttpTestServer server;
//     server.Route("/software/version_control.xml", {200, xml});
//     server.Url("/software/version_control.xml")

namespace support {

struct HttpRoute {
    enum class Send {
        Whole,           // status, headers with Content-Length, body
        NoContentLength, // the body ends when the connection does
        CloseEarly,      // Content-Length of the whole body, half of it, closed
        Stall,           // reads the request and never answers
        StallMidway,     // headers and half the body, then nothing
    };

    HttpRoute(int status = 200, QByteArray body = {}, Send send = Send::Whole, QByteArray location = {})
        : status(status)
        , body(std::move(body))
        , send(send)
        , location(std::move(location))
    {
    }

    int status;
    QByteArray body;
    Send send;
    QByteArray location; // a "Location" header, for redirects
};

class HttpTestServer : public QObject {
public:
    HttpTestServer();
    ~HttpTestServer() override;

    void Route(const QString& pathAndQuery, HttpRoute route);
    // The address of a path on this server.
    QUrl Url(const QString& pathAndQuery) const;
    QString Base() const; // "http://127.0.0.1:<port>"
    // "GET /path", in the order they came.
    const QStringList& Requests() const { return FRequests; }

private:
    void Answer(QTcpSocket* socket);

    QTcpServer FServer;
    std::map<QString, HttpRoute> FRoutes;
    std::map<QTcpSocket*, QByteArray> FPending;
    std::vector<QTcpSocket*> FSockets;
    QStringList FRequests;
};

} // namespace support
