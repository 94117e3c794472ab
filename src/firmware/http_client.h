#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class Waiter;

// One request to a web server. Every call blocks the caller, letting window
// events run meanwhile, until the answer is complete, failed or too late.
struct HttpRequest {
    // How the time-out counts: from the last sign of life of the server
    // (a read time-out, so a long download that keeps moving never ends on
    // it), or for the request as a whole.
    enum class Timeout { SinceLastData, WholeRequest };

    QUrl url;
    uint32_t timeoutMs = 3000;
    Timeout timeout = Timeout::SinceLastData;
    // Redirects followed (to no less safe a scheme), or answered as they come,
    // which makes them a failure: only a 2xx answer counts.
    bool followRedirects = false;
    QByteArray accept; // empty: the client's own
};

struct HttpReply {
    bool ok = false;   // a 2xx answer, received in full
    int status = 0;    // the HTTP status; 0 when none came
    QString error;     // why the request failed; empty when ok
    std::optional<qint64> contentLength; // the header, when present and a number
    QByteArray body;   // only for GetText
};

class HttpClient {
public:
    // Takes each piece of a 2xx answer's body; false stops the download
    // (the reply then fails). An answer of another status never reaches it.
    using Sink = std::function<bool(const QByteArray& piece)>;
    // The count of body bytes received so far; false stops the download
    // (the reply then fails).
    using Progress = std::function<bool(qint64 received)>;

    virtual ~HttpClient() = default;
    virtual HttpReply Head(const HttpRequest& request) = 0;
    virtual HttpReply Get(const HttpRequest& request, const Sink& sink, const Progress& progress) = 0;
    // Lets go of open connections.
    virtual void Close() = 0;

    // A GET into memory.
    HttpReply GetText(const HttpRequest& request);
};

// Qt Network behind the seam; waits through the program's Waiter, so its
// time-outs run on the Waiter's clock.
class QtHttpClient : public HttpClient {
public:
    explicit QtHttpClient(Waiter& waiter);
    ~QtHttpClient() override;

    HttpReply Head(const HttpRequest& request) override;
    HttpReply Get(const HttpRequest& request, const Sink& sink, const Progress& progress) override;
    void Close() override;

private:
    HttpReply Run(const HttpRequest& request, bool head, const Sink& sink, const Progress& progress);

    Waiter& FWaiter;
    std::unique_ptr<QNetworkAccessManager> FManager;
};
