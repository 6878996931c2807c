/*
 * Runs HTTP requests over a Qt network manager and reports each one through its handlers. send()
 * lists the request, starts the reply and keeps a Transfer in m_transfers while it runs. The
 * reply's signals, the time limit and the Offline gate can each end a transfer; they meet in
 * finish(), where only the first call takes effect. fetch() is send() with handlers that gather
 * the body. The callbacks hold weak pointers, so the list is what keeps a transfer alive between
 * events.
 */
#include "platform/net/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "platform/net/TimeLimit.h"

using namespace Qt::StringLiterals;

namespace qf {

struct HttpClient::Transfer
{
    QPointer<QNetworkReply> reply;
    std::shared_ptr<RequestLine> line;
    Handlers handlers;
    QObject* context = nullptr; // receives the reply's signals; deleted when the transfer ends
    TimeLimit* limit = nullptr;
    int chunkTimeoutMs = 0;
    int gateId = 0;
    bool headTaken = false;
    bool finished = false;
};

namespace {

bool isNetworkFailure(QNetworkReply::NetworkError error)
{
    // Below 200 are the connection, time-out and proxy errors; from 200 on Qt maps HTTP statuses.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

HttpHead headOf(QNetworkReply* reply)
{
    HttpHead head;
    head.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    head.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    for (const auto& pair : reply->rawHeaderPairs())
        head.headers.append(pair);
    // Without the header the length stays unset rather than 0, so progress can tell an unknown
    // length from an empty body.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid())
        head.contentLength = length.toLongLong();
    return head;
}

} // namespace

QByteArray HttpHead::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpClient::HttpClient(QObject* parent) : QObject(parent), m_manager(std::make_unique<QNetworkAccessManager>()) {}

// The process-wide gate still holds a callback for each running transfer; ending them here takes
// those off.
HttpClient::~HttpClient()
{
    abortAll();
}

void HttpClient::send(const HttpRequest& request, Handlers handlers)
{
    const QString address = request.url.toString(QUrl::FullyEncoded);
    // m_manager is null once close() has run. A closed client reports the Network error even while
    // Offline is on, though the request is then still listed as refused.
    if (NetGate::instance().offline() || !m_manager) {
        if (NetGate::instance().offline())
            (void)RequestList::instance().refused(request.method, address);
        const Error error = m_manager ? offlineError() : Error{ErrorKind::Network, u"the client is closed"_s, {}};
        // The zero timer keeps done from running inside send(). It is bound to this client, so the
        // answer is dropped if the client is destroyed first.
        QTimer::singleShot(0, this, [done = std::move(handlers.done), error] {
            if (done)
                done(Status(error));
        });
        return;
    }

    auto transfer = std::make_shared<Transfer>();
    transfer->line = RequestList::instance().sent(request.method, address);
    transfer->handlers = std::move(handlers);
    transfer->chunkTimeoutMs = request.chunkTimeoutMs;

    QNetworkRequest plain(request.url);
    for (const auto& [name, value] : request.headers)
        plain.setRawHeader(name, value);
    // With 100 and 199 this asks for "bytes=100-199", with 100 alone for "bytes=100-"; rangeTo
    // without rangeFrom is ignored. Set after the caller's headers, it replaces a Range given
    // there.
    if (request.rangeFrom) {
        QByteArray range = "bytes=" + QByteArray::number(*request.rangeFrom) + '-';
        if (request.rangeTo)
            range += QByteArray::number(*request.rangeTo);
        plain.setRawHeader("Range", range);
    }
    QNetworkReply* reply = m_manager->sendCustomRequest(plain, request.method.toLatin1(), request.body);
    transfer->reply = reply;
    // Receiver of the reply's signals and parent of the time limit, so deleting this one object
    // disconnects the signals and removes the limit.
    transfer->context = new QObject(this);
    transfer->limit = new TimeLimit(transfer->context);
    m_transfers.append(transfer);

    const std::weak_ptr<Transfer> weak = transfer;
    // The gate walks a copy of its list, so this can still be called after finish() has
    // unregistered it; the weak pointer or the finished flag then makes it do nothing.
    transfer->gateId = NetGate::instance().whenTurnedOn([this, weak] {
        if (auto live = weak.lock())
            finish(live, Status(offlineError()));
    });

    // Called from three signals, whichever comes first with a status; headTaken keeps the head
    // from being reported twice.
    auto takeHead = [weak] {
        auto live = weak.lock();
        if (!live || live->finished || live->headTaken || !live->reply)
            return;
        if (!live->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return;
        live->headTaken = true;
        const HttpHead head = headOf(live->reply);
        RequestList::instance().answered(live->line, head.status, head.contentLength);
        // The wait for the answer is over; from here the limit covers the gap between pieces of
        // the body, and drain() renews it with each piece.
        live->limit->restart(live->chunkTimeoutMs);
        if (live->handlers.head)
            live->handlers.head(head);
    };
    auto drain = [weak] {
        auto live = weak.lock();
        if (!live || live->finished || !live->reply)
            return;
        const QByteArray bytes = live->reply->readAll();
        if (bytes.isEmpty())
            return;
        live->limit->restart(live->chunkTimeoutMs);
        if (live->handlers.chunk)
            live->handlers.chunk(bytes);
    };

    connect(reply, &QNetworkReply::metaDataChanged, transfer->context, takeHead);
    // Head before body: the head handler must have run before the first chunk, as fetch() reads
    // the announced length from it.
    connect(reply, &QNetworkReply::readyRead, transfer->context, [takeHead, drain] {
        takeHead();
        drain();
    });
    connect(reply, &QNetworkReply::finished, transfer->context, [this, weak, takeHead, drain] {
        auto live = weak.lock();
        if (!live || live->finished || !live->reply)
            return;
        const QNetworkReply::NetworkError error = live->reply->error();
        // A 404 is error 203 in Qt and passes this test, so its head and body are delivered and
        // done gets ok.
        if (isNetworkFailure(error)) {
            finish(live, Status::failure(ErrorKind::Network, live->reply->errorString(),
                                         u"network error %1"_s.arg(int(error))));
            return;
        }
        takeHead();
        // Errors outside the network range that carry no HTTP status end here, such as an unknown
        // URL scheme.
        if (!live->headTaken) {
            finish(live, Status::failure(ErrorKind::Network, u"no HTTP answer"_s, live->reply->errorString()));
            return;
        }
        // Collects bytes still buffered in the reply, since finish() lets go of it.
        drain();
        finish(live, Status::ok());
    });
    transfer->limit->start(request.headTimeoutMs, [this, weak] {
        auto live = weak.lock();
        if (!live || live->finished)
            return;
        const QString what = live->headTaken ? u"the body"_s : u"the answer"_s;
        finish(live, Status::failure(ErrorKind::Network, u"timed out waiting for "_s + what, {}));
    });
}

void HttpClient::fetch(const HttpRequest& request, std::function<void(qint64, std::optional<qint64>)> progress,
                       std::function<void(Result<HttpResponse>)> done)
{
    // Shared by the three handlers, which outlive this call. On success it is moved into the
    // result; on failure the part of the body already received is dropped.
    auto response = std::make_shared<HttpResponse>();
    Handlers handlers;
    handlers.head = [response](const HttpHead& head) { response->head = head; };
    handlers.chunk = [response, progress = std::move(progress)](const QByteArray& bytes) {
        response->body += bytes;
        if (progress)
            progress(response->body.size(), response->head.contentLength);
    };
    handlers.done = [response, done = std::move(done)](Status status) {
        if (!done)
            return;
        if (status)
            done(std::move(*response));
        else
            done(status.error());
    };
    send(request, std::move(handlers));
}

// The single end of a transfer. The caller's pointer must be one that outlives the removal from
// m_transfers, such as a locked local, because the list may hold the last other reference.
void HttpClient::finish(const std::shared_ptr<Transfer>& transfer, Status status)
{
    if (transfer->finished)
        return;
    // Set before abort(), which emits finished at once and would otherwise come back in here.
    transfer->finished = true;
    NetGate::instance().remove(transfer->gateId);
    transfer->limit->stop();
    // Status 0 marks the line as having had no answer; without it the line would look pending for
    // good.
    if (!transfer->headTaken)
        RequestList::instance().answered(transfer->line, 0, std::nullopt);
    if (transfer->reply) {
        QNetworkReply* reply = transfer->reply;
        transfer->reply = nullptr;
        if (reply->isRunning())
            reply->abort();
        // Deferred, as is the context below, because finish() can run inside a signal of this
        // reply or the callback of the limit that the context owns.
        reply->deleteLater();
    }
    transfer->context->deleteLater();
    m_transfers.removeAll(transfer);
    // Moved out and called last, when the transfer is off the list and its handlers are cleared,
    // so done may start another request or close the client.
    auto done = std::move(transfer->handlers.done);
    transfer->handlers = {};
    if (done)
        done(status);
}

void HttpClient::abortAll()
{
    // A copy, because finish() removes entries from m_transfers during the loop.
    const auto transfers = m_transfers;
    for (const auto& live : transfers) {
        // Emptied first, so the ok status passed to finish() reaches nobody.
        live->handlers = {};
        finish(live, Status::ok());
    }
    m_transfers.clear();
}

void HttpClient::close()
{
    abortAll();
    // Later, not now: close() may run inside a reply's own signal, and the manager owns the replies.
    if (m_manager)
        m_manager.release()->deleteLater();
}

std::unique_ptr<HttpClient> quietClient()
{
    return std::make_unique<HttpClient>();
}

std::unique_ptr<HttpClient> netClient(const HttpClientFactory& factory)
{
    return factory ? factory() : quietClient();
}

} // namespace qf
