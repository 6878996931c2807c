/*
 * Builds the address of the release list, fetches it under one overall deadline and reduces the
 * decoded JSON to a single channel's build and download address. latestAppEntry() does the network
 * part and hands the parsed file to latestForChannel(), which touches no network. Refusals,
 * timeouts and malformed entries come out as the same empty optional.
 */
#include "state/packs/LatestApp.h"

#include <memory>

#include <QObject>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kWithinMs = 8000;

} // namespace

QString appChannel()
{
    return u"linux"_s;
}

std::optional<LatestApp> latestForChannel(const Json& file, const QString& channel)
{
    if (!file.is_object())
        return std::nullopt;
    const auto entry = file.find(toStd(channel));
    if (entry == file.end() || !entry->is_object())
        return std::nullopt;
    const auto build = entry->find("build");
    if (build == entry->end() || !build->is_string())
        return std::nullopt;
    static const QRegularExpression twelveDigits(u"^[0-9]{12}$"_s);
    LatestApp latest;
    latest.build = fromStd(build->get<std::string>());
    if (!twelveDigits.match(latest.build).hasMatch())
        return std::nullopt;
    const auto url = entry->find("url");
    if (url != entry->end() && url->is_string()) {
        const QString text = fromStd(url->get<std::string>());
        const QUrl parsed(text, QUrl::StrictMode);
        if (text.startsWith(u"https://"_s) && parsed.isValid() && !parsed.host().isEmpty())
            latest.url = text;
    }
    return latest;
}

void latestAppEntry(const QString& base, const QString& channel, const HttpClientFactory& clients, QObject* context,
                    std::function<void(std::optional<LatestApp>)> done)
{
    // Both "a/b" and "a/b/" give "a/b/app_latest.json".
    const QUrl address(base.endsWith(u'/') ? base + u"app_latest.json"_s : base + u"/app_latest.json"_s);
    if (address.scheme() != u"http"_s && address.scheme() != u"https"_s) {
        // Answered from the event loop, so on this path `done` can't run before the function has
        // returned.
        QTimer::singleShot(0, context, [done] { done(std::nullopt); });
        return;
    }
    HttpRequest request;
    request.url = address;
    request.headTimeoutMs = kWithinMs;
    request.chunkTimeoutMs = kWithinMs;
    HttpClient* client = netClient(clients).release();
    client->setParent(context);
    // The first of the answer and the deadline ends the request; the other finds it ended.
    auto reply = std::make_shared<std::function<void(std::optional<LatestApp>)>>(std::move(done));
    auto finish = [client, reply](std::optional<LatestApp> latest) {
        const auto answer = std::exchange(*reply, {});
        if (!answer)
            return;
        client->close();
        client->deleteLater();
        answer(std::move(latest));
    };
    // The request's own limits count the wait for the head and for a chunk separately, so a chunk
    // every 7 s would pass both. This timer bounds the whole exchange, and it dies with the
    // client.
    QTimer::singleShot(kWithinMs, client, [finish] { finish(std::nullopt); });
    client->fetch(request, {}, [finish, channel](Result<HttpResponse> response) {
        if (!response || response->head.status != 200) {
            finish(std::nullopt);
            return;
        }
        const std::optional<Json> file = parseJson(response->body);
        finish(file ? latestForChannel(*file, channel) : std::nullopt);
    });
}

} // namespace qf
