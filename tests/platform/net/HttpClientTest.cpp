/*
 * Runs HttpClient against a local HTTP server and checks both what its callbacks deliver and what
 * RequestList records. The fetch helper gathers the head, chunk and done callbacks into one
 * Outcome, and the tests spin the event loop until done is set. NetGate's Offline switch is
 * process-wide, so throwing it reaches every client in a test. In a listed line an empty status
 * means waiting or refused, 0 means the request ended without a head, and any other number is the
 * server's status.
 */
#include "platform/net/HttpClient.h"

#include <QTest>

#include <gtest/gtest.h>

#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "support/EventDrain.h"
#include "support/ServedTest.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::LocalHttpServer;

// One fetch's outcome, filled by its callback.
struct Outcome
{
    bool done = false;
    std::optional<Result<HttpResponse>> result;
    QByteArray received;
};

class HttpClientTest : public test::ServedTest
{
protected:
    // The Outcome is shared between the caller and the handlers, so a late callback still writes
    // to live memory. The response is built up separately and copied into the result only when
    // done reports success. After a failure the bytes that did arrive can still be read from
    // received.
    std::shared_ptr<Outcome> fetch(HttpClient& client, HttpRequest request)
    {
        auto outcome = std::make_shared<Outcome>();
        HttpClient::Handlers handlers;
        auto response = std::make_shared<HttpResponse>();
        handlers.head = [response](const HttpHead& head) { response->head = head; };
        handlers.chunk = [outcome, response](const QByteArray& bytes) {
            outcome->received += bytes;
            response->body += bytes;
        };
        handlers.done = [outcome, response](Status status) {
            outcome->done = true;
            if (status)
                outcome->result = Result<HttpResponse>(*response);
            else
                outcome->result = Result<HttpResponse>(status.error());
        };
        client.send(request, handlers);
        return outcome;
    }

    HttpRequest get(const QString& path) const
    {
        HttpRequest request;
        request.url = server.url(path);
        return request;
    }

    static bool waitDone(const std::shared_ptr<Outcome>& outcome)
    {
        return QTest::qWaitFor([&] { return outcome->done; }, 5000);
    }
};

TEST_F(HttpClientTest, OfflineRefusesEveryMethodOnceAndSendsNothing)
{
    server.route(u"/x"_s, 200, "body");
    NetGate::instance().setOffline(true);
    HttpClient client;
    for (const char* method : {"GET", "POST", "HEAD", "PUT", "DELETE"}) {
        SCOPED_TRACE(method);
        // Emptied for each method, so exactly one line is expected every time round.
        RequestList::instance().resetForTests();
        HttpRequest request = get(u"/x"_s);
        request.method = QString::fromLatin1(method);
        auto outcome = fetch(client, request);
        EXPECT_FALSE(outcome->done) << "refusals are delivered from the event loop, not inside send()";
        ASSERT_TRUE(waitDone(outcome));
        ASSERT_FALSE(outcome->result->isOk());
        EXPECT_EQ(outcome->result->error().kind, ErrorKind::Offline);
        EXPECT_EQ(outcome->result->error().key, u"offline: the Offline setting is on"_s);
        const auto lines = RequestList::instance().lines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].refused);
        EXPECT_EQ(lines[0].status, std::nullopt);
        EXPECT_EQ(lines[0].method, QString::fromLatin1(method));
    }
    // Counted at the server, which shows that the refusal came before anything was sent.
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(HttpClientTest, AnswerIsListedFirstWaitingThenWithStatusAndLength)
{
    server.route(u"/file"_s, 200, QByteArray(3000, 'x'));
    HttpClient client;
    auto outcome = fetch(client, get(u"/file"_s));
    // The line is added inside send(), before the event loop turns, and has no status yet. The
    // answer later fills in this same line, so the count stays at one.
    ASSERT_EQ(RequestList::instance().lines().size(), 1);
    EXPECT_EQ(RequestList::instance().lines()[0].status, std::nullopt);
    ASSERT_TRUE(waitDone(outcome));
    ASSERT_TRUE(outcome->result->isOk());
    EXPECT_EQ(outcome->result->value().head.status, 200);
    EXPECT_EQ(outcome->result->value().body.size(), 3000);
    const auto lines = RequestList::instance().lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].status, 200);
    EXPECT_EQ(lines[0].contentLength, 3000);
    EXPECT_FALSE(lines[0].refused);
}

TEST_F(HttpClientTest, HttpErrorStatusIsAnAnswerNotAFailure)
{
    server.route(u"/missing"_s, 404, "nope");
    HttpClient client;
    auto outcome = fetch(client, get(u"/missing"_s));
    ASSERT_TRUE(waitDone(outcome));
    // The Result is an error only when the exchange itself fails. A 404 arrives as a normal
    // response with head and body, so callers have to look at head.status themselves.
    ASSERT_TRUE(outcome->result->isOk());
    EXPECT_EQ(outcome->result->value().head.status, 404);
    EXPECT_EQ(outcome->result->value().body, "nope");
    EXPECT_EQ(RequestList::instance().lines()[0].status, 404);
}

TEST_F(HttpClientTest, NoConnectionFailsAndIsListedAsNoAnswer)
{
    // Taken before the stop, so that the request goes to a port where the server no longer
    // listens.
    const QUrl closed = server.url(u"/x"_s);
    server.stop();
    HttpClient client;
    HttpRequest request;
    request.url = closed;
    auto outcome = fetch(client, request);
    ASSERT_TRUE(waitDone(outcome));
    ASSERT_FALSE(outcome->result->isOk());
    EXPECT_EQ(outcome->result->error().kind, ErrorKind::Network);
    EXPECT_EQ(RequestList::instance().lines()[0].status, 0);
    EXPECT_TRUE(requestTechLine(RequestList::instance().lines()[0]).contains(u"no answer"_s));
}

TEST_F(HttpClientTest, SlowHeadAndStalledBodyTimeOut)
{
    LocalHttpServer::Reply slow;
    slow.body = "late";
    slow.delayMs = 3000;
    server.route(u"/slow"_s, slow);
    LocalHttpServer::Reply stalled;
    stalled.body = QByteArray(1000, 's');
    stalled.stallAfter = 10;
    server.route(u"/stalled"_s, stalled);

    HttpClient client;
    HttpRequest head = get(u"/slow"_s);
    // Far below the server's delay of 3000 ms, so the limit on waiting for the head runs out
    // first.
    head.headTimeoutMs = 200;
    HttpRequest body = get(u"/stalled"_s);
    // The head and 10 of the 1000 bytes arrive, then the server stalls. Only the limit on waiting
    // for more body can end this request.
    body.chunkTimeoutMs = 200;
    auto late = fetch(client, head);
    auto stuck = fetch(client, body);
    ASSERT_TRUE(waitDone(late));
    ASSERT_TRUE(waitDone(stuck));
    ASSERT_FALSE(late->result->isOk());
    EXPECT_EQ(late->result->error().kind, ErrorKind::Network);
    EXPECT_TRUE(late->result->error().key.contains(u"timed out"_s));
    ASSERT_FALSE(stuck->result->isOk());
    EXPECT_TRUE(stuck->result->error().key.contains(u"timed out"_s));
    EXPECT_EQ(stuck->received, QByteArray(10, 's'));
    // Lines stand in the order of sending, so the slow head is first and the stalled body second.
    const auto lines = RequestList::instance().lines();
    EXPECT_EQ(lines[0].status, 0);   // no head came
    EXPECT_EQ(lines[1].status, 200); // the head came, the body stalled
}

TEST_F(HttpClientTest, AnswersJustInsideTheLimitsArrive)
{
    // A coarse timer fires up to 5 % early, well before these answers.
    LocalHttpServer::Reply lateHead;
    lateHead.body = "head";
    // A coarse 4000 ms timer may fire from 3800 ms on, so an answer at 3880 ms would be cut off by
    // a client that used one, though it is inside the limit.
    lateHead.delayMs = 3880;
    server.route(u"/late-head"_s, lateHead);
    LocalHttpServer::Reply lateChunk;
    lateChunk.body = "ab";
    lateChunk.chunkSize = 1;
    // The same narrow margin, this time for the gap between two chunks of one byte each.
    lateChunk.chunkIntervalMs = 3880;
    server.route(u"/late-chunk"_s, lateChunk);

    HttpClient client;
    HttpRequest head = get(u"/late-head"_s);
    head.headTimeoutMs = 4000;
    HttpRequest chunk = get(u"/late-chunk"_s);
    chunk.chunkTimeoutMs = 4000;
    auto headDone = fetch(client, head);
    auto chunkDone = fetch(client, chunk);
    // The answers take nearly four seconds by design, so this waits longer than the 5000 ms of
    // waitDone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return headDone->done && chunkDone->done; }, 10000));
    ASSERT_TRUE(headDone->result->isOk()) << headDone->result->error().key.toStdString();
    EXPECT_EQ(headDone->received, QByteArray("head"));
    ASSERT_TRUE(chunkDone->result->isOk()) << chunkDone->result->error().key.toStdString();
    EXPECT_EQ(chunkDone->received, QByteArray("ab"));
}

TEST_F(HttpClientTest, AsksForAByteRange)
{
    server.route(u"/clip"_s, 200, "0123456789abcdef");
    HttpClient client;
    HttpRequest request = get(u"/clip"_s);
    // Both ends are inclusive: 4 to 9 asks for six bytes, "456789", out of the 16.
    request.rangeFrom = 4;
    request.rangeTo = 9;
    auto outcome = fetch(client, request);
    ASSERT_TRUE(waitDone(outcome));
    ASSERT_TRUE(outcome->result->isOk());
    EXPECT_EQ(outcome->result->value().head.status, 206);
    EXPECT_EQ(outcome->result->value().body, "456789");
    EXPECT_EQ(outcome->result->value().head.header("content-range"), "bytes 4-9/16");
    EXPECT_EQ(server.requests()[0].header("Range"), "bytes=4-9");

    // With no rangeTo the range runs to the end of the body, so starting at 12 leaves the last
    // four bytes, "cdef".
    request.rangeTo.reset();
    request.rangeFrom = 12;
    auto rest = fetch(client, request);
    ASSERT_TRUE(waitDone(rest));
    EXPECT_EQ(rest->result->value().body, "cdef");
}

TEST_F(HttpClientTest, TurningOfflineOnCutsTwoRunningDownloadsAtOnce)
{
    LocalHttpServer::Reply trickle;
    trickle.body = QByteArray(200000, 't');
    // 200 chunks at 20 ms apart need about four seconds, so both downloads are far from finished
    // when their first bytes arrive.
    trickle.chunkSize = 1000;
    trickle.chunkIntervalMs = 20;
    server.route(u"/a"_s, trickle);
    server.route(u"/b"_s, trickle);

    HttpClient first;
    HttpClient second;
    auto a = fetch(first, get(u"/a"_s));
    auto b = fetch(second, get(u"/b"_s));
    // Waiting for body bytes from both makes sure that both heads are in, which the status check
    // further down depends on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a->received.isEmpty() && !b->received.isEmpty(); }, 5000));

    NetGate::instance().setOffline(true);
    // Both fail inside the switch, before the event loop turns again.
    ASSERT_TRUE(a->done);
    ASSERT_TRUE(b->done);
    for (const auto& outcome : {a, b}) {
        ASSERT_FALSE(outcome->result->isOk());
        EXPECT_EQ(outcome->result->error().kind, ErrorKind::Offline);
        EXPECT_LT(outcome->received.size(), 200000);
    }
    const qsizetype receivedA = a->received.size();
    test::drainEvents();
    EXPECT_EQ(a->received.size(), receivedA) << "nothing arrives after the cut";
    for (const RequestLine& line : RequestList::instance().lines()) {
        // The heads came before the cut, so the lines keep their 200. The refused flag is for
        // requests that were stopped before sending, not for ones cut midway.
        EXPECT_EQ(line.status, 200);
        EXPECT_FALSE(line.refused);
    }
    NetGate::instance().setOffline(false);
    test::drainEvents();
    EXPECT_EQ(a->received.size(), receivedA) << "turning Offline off resumes nothing";
}

TEST_F(HttpClientTest, OfflineBeforeTheHeadCutsTheWaitingRequest)
{
    LocalHttpServer::Reply slow;
    slow.body = "late";
    slow.delayMs = 2000;
    server.route(u"/slow"_s, slow);
    HttpClient client;
    auto outcome = fetch(client, get(u"/slow"_s));
    // Waits until the server has the request, so that the switch cuts one that is already under
    // way instead of refusing it at the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.totalRequests() == 1; }, 5000));
    NetGate::instance().setOffline(true);
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->result->error().kind, ErrorKind::Offline);
    // The request went out and ended without a head, so it is listed with 0. A refused request
    // would have an empty status.
    EXPECT_EQ(RequestList::instance().lines()[0].status, 0);
}

TEST_F(HttpClientTest, AFinishedTransferIsNotTouchedByOffline)
{
    server.route(u"/x"_s, 200, "done");
    HttpClient client;
    int calls = 0;
    HttpClient::Handlers handlers;
    // Counts the calls directly, because the done flag in an Outcome could not show a second one.
    handlers.done = [&](Status) { ++calls; };
    client.send(get(u"/x"_s), handlers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 5000));
    NetGate::instance().setOffline(true);
    test::drainEvents();
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, CloseAbortsQuietlyAndRefusesLaterSends)
{
    LocalHttpServer::Reply slow;
    slow.delayMs = 2000;
    server.route(u"/slow"_s, slow);
    HttpClient client;
    auto outcome = fetch(client, get(u"/slow"_s));
    // Unlike the Offline switch, close() ends the running request without calling done. Code that
    // waits for done has to stop waiting by itself when it closes the client.
    client.close();
    test::drainEvents();
    EXPECT_FALSE(outcome->done);
    // A send after close() does get its done call, with a Network error, so this one can be waited
    // for.
    auto later = fetch(client, get(u"/slow"_s));
    ASSERT_TRUE(waitDone(later));
    EXPECT_EQ(later->result->error().kind, ErrorKind::Network);
}

} // namespace
} // namespace qf
