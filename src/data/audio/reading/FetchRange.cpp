/*
 * Sends one range request and judges the answer at three points: the head for status and range,
 * each chunk for too many bytes, the end for the exact length. The handlers and the time limit
 * share one RangeFetch, which lives as long as one of them holds it. Whichever comes to an outcome
 * first goes through finish; later events find `over` set and do nothing.
 */
#include "data/audio/reading/FetchRange.h"

#include <memory>

#include <QList>
#include <QPointer>
#include <QRegularExpression>

#include "platform/net/HttpClient.h"
#include "platform/net/TimeLimit.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

struct RangeFetch
{
    qint64 from = 0;
    qint64 expected = 0;
    QList<QByteArray> chunks; // kept as they came; joined once at the end
    qint64 received = 0;
    bool over = false;
    // The limit is created with the client as its parent, so it may be gone before this record;
    // the pointer then reads null.
    QPointer<TimeLimit> limit;
    std::function<void(AudioResult<QByteArray>)> done;

    void finish(AudioResult<QByteArray> result)
    {
        if (over)
            return;
        // Set before the callback runs, so that nothing the callback sets off can report a second
        // result.
        over = true;
        // Deleted later because the limit's own callback may be what is running now.
        if (limit)
            limit->deleteLater();
        chunks.clear();
        // Moved out so that whatever the callback holds is freed after the call, even while a
        // handler still keeps this record.
        auto callback = std::move(done);
        if (callback)
            callback(std::move(result));
    }
    void fail(AudioFetchFailure kind, QString detail = {}) { finish(AudioFetchError{kind, std::move(detail)}); }
};

// True when the header reads "bytes from-last/..." for exactly the asked bytes.
bool contentRangeFits(const QByteArray& header, qint64 from, qint64 last)
{
    static const QRegularExpression pattern(u"^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)\\s*$"_s);
    const auto match = pattern.match(QString::fromLatin1(header));
    return match.hasMatch() && match.captured(1).toLongLong() == from && match.captured(2).toLongLong() == last;
}

} // namespace

void fetchRange(HttpClient& client, const QUrl& address, qint64 from, qint64 to,
                std::function<void(AudioResult<QByteArray>)> done, FetchRangeLimits limits)
{
    auto fetch = std::make_shared<RangeFetch>();
    fetch->from = from;
    // The end is exclusive: from 100 to 200 expects 100 bytes, while the request names 199 as its
    // last byte.
    fetch->expected = to - from;
    fetch->done = std::move(done);
    // Our own limits decide; the client's own are set past them so they never fire first.
    fetch->limit = new TimeLimit(&client);
    fetch->limit->start(limits.headMs, [fetch] { fetch->fail(AudioFetchFailure::Offline, u"no answer"_s); });

    HttpRequest request;
    request.url = address;
    request.rangeFrom = from;
    request.rangeTo = to - 1;
    // With the default limits this is 20000 + 60000 + 1000 = 81000 ms.
    request.headTimeoutMs = limits.headMs + limits.bodyMs + 1000;
    request.chunkTimeoutMs = limits.headMs + limits.bodyMs + 1000;

    HttpClient::Handlers handlers;
    handlers.head = [fetch, bodyMs = limits.bodyMs](const HttpHead& head) {
        if (fetch->over)
            return;
        if (head.status == 206) {
            if (!contentRangeFits(head.header("Content-Range"), fetch->from, fetch->from + fetch->expected - 1)) {
                fetch->fail(AudioFetchFailure::Other, u"wrong Content-Range"_s);
                return;
            }
            // Started once for the whole body and not renewed by chunks, so a body that trickles
            // in is ended too.
            fetch->limit->start(bodyMs, [fetch] { fetch->fail(AudioFetchFailure::Offline, u"stalled"_s); });
            return;
        }
        // A 200 answer carries the whole file instead of the slice, so it is given up at the head.
        if (head.status == 200)
            fetch->fail(AudioFetchFailure::NoRange);
        else if (head.status == 404)
            fetch->fail(AudioFetchFailure::Missing);
        else
            fetch->fail(AudioFetchFailure::Other, u"HTTP "_s + QString::number(head.status));
    };
    handlers.chunk = [fetch](const QByteArray& bytes) {
        if (fetch->over)
            return;
        fetch->chunks.append(bytes);
        fetch->received += bytes.size();
        // With 100 bytes asked, 1125 received stop the fetch here; 101 to 1124 run to the end and
        // fail there on the length.
        if (fetch->received > fetch->expected + 1024)
            fetch->fail(AudioFetchFailure::TooBig);
    };
    handlers.done = [fetch](Status status) {
        if (fetch->over)
            return;
        if (!status) {
            const Error& error = status.error();
            fetch->fail(AudioFetchFailure::Offline, error.kind == ErrorKind::Offline ? QString() : error.key);
            return;
        }
        if (fetch->received != fetch->expected) {
            fetch->fail(AudioFetchFailure::Other, u"%1 bytes, %2 asked"_s.arg(fetch->received).arg(fetch->expected));
            return;
        }
        QByteArray body;
        body.reserve(fetch->received);
        for (const QByteArray& chunk : std::as_const(fetch->chunks))
            body += chunk;
        fetch->finish(std::move(body));
    };
    client.send(request, std::move(handlers));
}

} // namespace qf
