#pragma once
// The one HTTP client of the program. Each operation makes its own client (its own network access
// manager) and closes it afterwards. Every request is listed in the request list; while Offline is
// on every request is refused with the Offline error, and turning Offline on cuts running transfers
// at once with the same error. An HTTP error status is an answer, not a failure: callers judge it.

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include "platform/Result.h"

class QNetworkAccessManager;

namespace qf {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest
{
    QString method = QStringLiteral("GET");
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    std::optional<qint64> rangeFrom; // asks "Range: bytes=from-[to]" when set
    std::optional<qint64> rangeTo;   // inclusive; open-ended when unset
    int headTimeoutMs = 20000;       // from sending to the response head
    int chunkTimeoutMs = 60000;      // between body chunks; a stalled body fails with a time-out
};

struct HttpHead
{
    int status = 0;
    std::optional<qint64> contentLength; // the announced length, when there was one
    HttpHeaders headers;
    QString reason;

    QByteArray header(const QByteArray& name) const; // case-insensitive; empty when absent
};

struct HttpResponse
{
    HttpHead head;
    QByteArray body;
};

class HttpClient : public QObject
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<void(const HttpHead&)> head;    // once, when the head arrives
        std::function<void(const QByteArray&)> chunk; // each piece of the body, in order
        std::function<void(Status)> done;             // exactly once, last (unless closed first)
    };

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Sends one request and streams its answer. Failures reach `done`: Offline (refused while
    // Offline is on, nothing sent; or cut when Offline is turned on), Network for no connection, a
    // time-out or a broken body. Every callback runs on the interface thread, never inside send().
    void send(const HttpRequest& request, Handlers handlers);
    // Sends one request and collects its body; `progress` (may be empty) gets bytes received and the
    // announced length after each chunk.
    void fetch(const HttpRequest& request, std::function<void(qint64, std::optional<qint64>)> progress,
               std::function<void(Result<HttpResponse>)> done);
    // Aborts what still runs, without calling back, and releases the connections. Idempotent.
    // A callback must not destroy its client directly: use deleteLater().
    void close();

private:
    struct Transfer;
    void finish(const std::shared_ptr<Transfer>& transfer, Status status);
    // Ends every running transfer without calling back.
    void abortAll();

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QList<std::shared_ptr<Transfer>> m_transfers; // running transfers
};

using HttpClientFactory = std::function<std::unique_ptr<HttpClient>()>;

// A new client honouring the Offline switch.
std::unique_ptr<HttpClient> quietClient();
// The factory's client when a factory is given, else quietClient().
std::unique_ptr<HttpClient> netClient(const HttpClientFactory& factory);

} // namespace qf
