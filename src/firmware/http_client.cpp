/*
 * Runs blocking HTTP HEAD and GET requests over Qt Network and waits through the program's Waiter.
 * Head and Get both go to Run. Run makes the request, passes 2xx body pieces to the sink and
 * progress callbacks, counts signs of life from the server for the time-out, and turns the outcome
 * into an HttpReply with one error text. The QNetworkAccessManager is made on the first request
 * and kept, so connections are reused until Close clears its cache. GetText collects the whole
 * body through Get.
 */
#include "firmware/http_client.h"

#include "firmware/firmware_log.h"
#include "link/clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpReply HttpClient::GetText(const HttpRequest& request)
{
    QByteArray body;
    // The sink keeps every piece and never stops the download. No progress callback is passed.
    HttpReply reply = Get(
        request,
        [&body](const QByteArray& piece) {
            body += piece;
            return true;
        },
        {});
    reply.body = std::move(body);
    return reply;
}

QtHttpClient::QtHttpClient(Waiter& waiter) : FWaiter(waiter) {}

QtHttpClient::~QtHttpClient() = default;

HttpReply QtHttpClient::Head(const HttpRequest& request)
{
    return Run(request, true, {}, {});
}

HttpReply QtHttpClient::Get(const HttpRequest& request, const Sink& sink, const Progress& progress)
{
    return Run(request, false, sink, progress);
}

void QtHttpClient::Close()
{
    // Before the first request there is no manager and nothing to clear.
    if (FManager)
        FManager->clearConnectionCache();
}

namespace {

struct DeleteLater {
    // The reply is released with deleteLater instead of delete. Qt deletes it later from the event
    // loop, not in the middle of a call.
    void operator()(QObject* object) const { object->deleteLater(); }
};

bool IsSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

HttpReply QtHttpClient::Run(const HttpRequest& request, bool head, const Sink& sink, const Progress& progress)
{
    HttpReply result;
    // This check comes before the manager is made, so a bad address never creates one.
    if (!request.url.isValid() || request.url.isRelative()) {
        result.error = QStringLiteral("Not a web address: \"%1\"").arg(request.url.toString());
        return result;
    }
    if (!FManager)
        FManager = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest ask(request.url);
    ask.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                             : QNetworkRequest::ManualRedirectPolicy);
    ask.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!request.accept.isEmpty())
        ask.setRawHeader("Accept", request.accept);
    // The deleter releases the reply on every return path after this point.
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(head ? FManager->head(ask) : FManager->get(ask));

    // Connections end with this object, before the reply is let go.
    QObject guard;
    bool finished = false;
    bool stopped = false;
    uint64_t signsOfLife = 0;
    qint64 received = 0;
    const auto status = [&reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    const auto takeData = [&] {
        const QByteArray piece = reply->readAll();
        // Once stopped is set, data that arrives after the abort is dropped, so the sink and
        // progress callbacks are never called again.
        if (piece.isEmpty() || stopped)
            return;
        // The body of an error page or a redirect is nobody's data.
        if (!IsSuccess(status()))
            return;
        received += piece.size();
        // The sink runs before progress. If either returns false, the download is aborted, and Run
        // later reports it as stopped.
        if ((sink && !sink(piece)) || (progress && !progress(received))) {
            stopped = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &guard, [&] { ++signsOfLife; });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &guard, [&] {
        ++signsOfLife;
        takeData();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &guard, [&] { finished = true; });

    Clock& clock = FWaiter.GetClock();
    uint32_t since = clock.TickCount();
    uint64_t seen = 0;
    bool timedOut = false;
    // Each pass restarts the clock only when a new sign of life has come and the time-out counts
    // from the last data. In WholeRequest mode, since stays at the start.
    while (!finished) {
        if (signsOfLife != seen) {
            seen = signsOfLife;
            if (request.timeout == HttpRequest::Timeout::SinceLastData)
                since = clock.TickCount();
        }
        // The subtraction is unsigned, so the time still comes out right when the tick counter
        // wraps past its largest value.
        const uint32_t passed = clock.TickCount() - since;
        if (passed >= request.timeoutMs) {
            timedOut = true;
            reply->abort();
            break;
        }
        // The wait uses only the time that is left: with a 3000 ms time-out and 1200 ms passed, it
        // waits at most 1800 ms, or until the reply finishes or shows a new sign of life.
        FWaiter.WaitUntil([&] { return finished || signsOfLife != seen; }, request.timeoutMs - passed);
    }
    // Picks up data that was still unread when the reply finished.
    if (!timedOut)
        takeData();

    result.status = status();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        result.contentLength = length.toLongLong();
    if (timedOut)
        result.error = QStringLiteral("The server at %1 did not answer within %2 ms.")
                           .arg(request.url.host())
                           .arg(request.timeoutMs);
    else if (stopped)
        result.error = QStringLiteral("The download of %1 was stopped.").arg(request.url.toString());
    else if (reply->error() != QNetworkReply::NoError && !(result.status && !IsSuccess(result.status)))
        result.error = reply->errorString();
    else if (!IsSuccess(result.status))
        result.error = QStringLiteral("The server answered %1 %2 for %3.")
                           .arg(result.status)
                           .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                                request.url.toString());
    result.ok = result.error.isEmpty();
    if (!result.ok)
        qCInfo(lcFirmware) << (head ? "HEAD" : "GET") << request.url.toString() << "failed:" << result.error;
    return result;
}
