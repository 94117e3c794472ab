// The web client against a server in this process: what counts as an
// answer, what as a failure, and the time-outs on the rig's clock.
#include "firmware/http_client.h"
#include "sim/virtual_clock.h"
#include "support/http_test_server.h"
#include "support/real_turn_waiter.h"

#include <gtest/gtest.h>

namespace {

using support::HttpRoute;

class HttpClientTest : public ::testing::Test {
protected:
    sim::VirtualClock clock;
    support::RealTurnWaiter waiter{clock};
    QtHttpClient http{waiter};
    support::HttpTestServer server;
};

TEST_F(HttpClientTest, OnlyACompleteSuccessAnswerReachesTheCaller)
{
    const QByteArray body(20000, 'd');
    struct Case {
        const char* name;
        HttpRoute route;
        bool ok;
        std::optional<qint64> length;
    };
    const Case cases[] = {
        {"whole", {200, body}, true, body.size()},
        {"no Content-Length", {200, body, HttpRoute::Send::NoContentLength}, true, std::nullopt},
        {"closed early", {200, body, HttpRoute::Send::CloseEarly}, false, body.size()},
        {"not found", {404, "missing"}, false, 7},
        {"server error", {500, "oops"}, false, 4},
        {"redirect", {302, "moved", HttpRoute::Send::Whole, "/elsewhere"}, false, 5},
    };
    server.Route(QStringLiteral("/elsewhere"), {200, body});
    for (const Case& c : cases) {
        server.Route(QStringLiteral("/file"), c.route);
        QByteArray received;
        qint64 progress = 0;
        HttpRequest request;
        request.url = server.Url(QStringLiteral("/file"));
        const HttpReply reply = http.Get(
            request,
            [&](const QByteArray& piece) {
                received += piece;
                return true;
            },
            [&](qint64 count) {
                progress = count;
                return true;
            });
        EXPECT_EQ(reply.ok, c.ok) << c.name << ": " << reply.error.toStdString();
        EXPECT_EQ(reply.ok, reply.error.isEmpty()) << c.name;
        EXPECT_EQ(reply.contentLength, c.length) << c.name;
        if (c.ok) {
            EXPECT_EQ(received, body) << c.name;
            EXPECT_EQ(progress, body.size()) << c.name;
        }
        if (c.route.status != 200) {
            EXPECT_TRUE(received.isEmpty()) << c.name << ": an error page is nobody's data";
        }
    }
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked)
{
    server.Route(QStringLiteral("/old"), {301, {}, HttpRoute::Send::Whole, "/new"});
    server.Route(QStringLiteral("/new"), {200, "here"});
    HttpRequest request;
    request.url = server.Url(QStringLiteral("/old"));
    request.followRedirects = true;
    const HttpReply head = http.Head(request);
    EXPECT_TRUE(head.ok) << head.error.toStdString();
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.contentLength, 4);
    EXPECT_EQ(http.GetText(request).body, QByteArray("here"));
}

// The time-out is measured on the rig's clock, from the request's start or
// (read time-out) from the last piece of the answer. How much of the rig's
// time passes before a server in this process answers at all depends on how
// busy the machine is, so a request that gets data is held only to never
// ending early; one that gets nothing ends exactly at its time-out.
TEST_F(HttpClientTest, ASilentServerEndsTheRequestAtTheTimeOut)
{
    struct Case {
        const char* name;
        HttpRoute::Send send;
        HttpRequest::Timeout timeout;
    };
    const Case cases[] = {
        {"no answer, read time-out", HttpRoute::Send::Stall, HttpRequest::Timeout::SinceLastData},
        {"no answer, whole request", HttpRoute::Send::Stall, HttpRequest::Timeout::WholeRequest},
        {"stops midway, read time-out", HttpRoute::Send::StallMidway, HttpRequest::Timeout::SinceLastData},
    };
    for (const Case& c : cases) {
        server.Route(QStringLiteral("/slow"), {200, QByteArray(1000, 's'), c.send});
        HttpRequest request;
        request.url = server.Url(QStringLiteral("/slow"));
        request.timeout = c.timeout;
        request.timeoutMs = 3000;
        const uint64_t start = clock.Now();
        uint64_t lastPiece = start;
        QByteArray received;
        const HttpReply reply = http.Get(
            request,
            [&](const QByteArray& piece) {
                received += piece;
                lastPiece = clock.Now();
                return true;
            },
            {});
        EXPECT_FALSE(reply.ok) << c.name;
        EXPECT_EQ(received.isEmpty(), c.send == HttpRoute::Send::Stall) << c.name;
        EXPECT_GE(clock.Now() - lastPiece, 3000u) << c.name << ": not before the time-out";
        if (received.isEmpty()) {
            // Nothing came, so nothing but the time-out ended it; counted on
            // the rig's clock, not on the real one.
            EXPECT_EQ(clock.Now() - start, 3000u) << c.name;
        }
    }
}

TEST_F(HttpClientTest, ASinkThatRefusesStopsTheDownload)
{
    server.Route(QStringLiteral("/big"), {200, QByteArray(100000, 'b')});
    HttpRequest request;
    request.url = server.Url(QStringLiteral("/big"));
    const HttpReply reply = http.Get(request, [](const QByteArray&) { return false; }, {});
    EXPECT_FALSE(reply.ok);
}

TEST_F(HttpClientTest, AnAddressThatIsNoWebAddressFailsAtOnce)
{
    for (const char* address : {"", "relative/path.zip", "::"}) {
        HttpRequest request;
        request.url = QUrl(QString::fromLatin1(address));
        EXPECT_FALSE(http.Head(request).ok) << address;
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

} // namespace
