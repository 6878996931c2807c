/*
 * Compares build stamps as text and runs the on-demand check for a newer build. checkForUpdate
 * fetches the site's version file, versionFileBuild takes the build out of its body, updateAnswer
 * turns that into a message key, and an UpdateDialog shows the outcome. A failed fetch or a body
 * that is no JSON object travels as nullopt and a file without a build as an empty string; both
 * end in the same "failed" message.
 */
#include "ui/update/UpdateCheck.h"

#include <memory>

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/Json.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/HttpClient.h"
#include "platform/net/NetGate.h"
#include "platform/net/SiteAddresses.h"
#include "state/StateServices.h"
#include "state/chores/Chores.h"
#include "state/texts/OfflineTexts.h"
#include "ui/update/UpdateDialog.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

bool twelveDigits(const QString& text)
{
    if (text.size() != 12)
        return false;
    // Only ASCII digits pass; QChar::isDigit would also let through digits of other scripts, which
    // do not sort like these.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString versionLine()
{
    return SessionLog::builtStamp();
}

UpdateState compareBuilds(const QString& build, const QString& stamp)
{
    if (build.isEmpty())
        return UpdateState::Unknown;
    // Text order is time order only because the digits run from year to minute at a fixed width:
    // "202501020304" sorts after "202412312359".
    return QString::compare(build, stamp) > 0 ? UpdateState::Newer : UpdateState::Same;
}

QString stampDay(const QString& text)
{
    if (!twelveDigits(text))
        return text;
    // "202503071415" gives "2025-03-07"; hour and minute are dropped.
    return text.left(4) + u'-' + text.mid(4, 2) + u'-' + text.mid(6, 2);
}

QString appSite()
{
    const QUrl site(builtInDataSite(), QUrl::StrictMode);
    if (!site.isValid() || site.scheme().isEmpty() || site.host().isEmpty())
        return {};
    QString out = site.scheme() + u"://"_s + site.host();
    // port() is -1 when the address names none. A named 8080 is kept as ":8080", while any path is
    // left off.
    if (site.port() != -1)
        out += u':' + QString::number(site.port());
    return out;
}

QString downloadPage()
{
    const QString site = appSite();
    return site.isEmpty() ? QString() : site + u"/app/download.html"_s;
}

std::optional<QString> versionFileBuild(const QByteArray& body)
{
    const std::optional<Json> file = parseJson(body);
    if (!file || !file->is_object())
        return std::nullopt;
    const auto build = file->find("build");
    // The file was read but names no build, so this is an empty string and not nullopt;
    // compareBuilds makes Unknown of it.
    if (build == file->end() || build->is_null())
        return QString();
    if (build->is_string())
        return fromStd(build->get<std::string>());
    // A build written as a number still works: 202503071415 is dumped as the same twelve digits.
    return fromStd(build->dump());
}

bool newerAppReady(const Chores& chores)
{
    const std::optional<QString>& latest = chores.latestAppBuild();
    return latest && compareBuilds(*latest) == UpdateState::Newer;
}

UpdateAnswer updateAnswer(const std::optional<QString>& found, bool offline, const QString& stamp)
{
    // Tested before the build, so a switch to Offline during the check hides even a build already
    // found.
    if (offline)
        return {u"app.offline_blocked"_s, {}, false};
    if (!found)
        return {u"app.update_failed"_s, {}, false};
    switch (compareBuilds(*found, stamp)) {
    case UpdateState::Newer:
        return {u"app.update_newer"_s, stampDay(*found), true};
    case UpdateState::Same:
        return {u"app.update_latest"_s, {}, false};
    case UpdateState::Unknown:
        break;
    }
    return {u"app.update_failed"_s, {}, false};
}

void checkForUpdate(QWidget* context, const StateServices& texts, const QString& site, int withinMs)
{
    // The widget may be destroyed while the request runs, so the callback holds a guarded pointer.
    // `texts` is held by reference and has to outlive the check.
    QPointer<QWidget> page(context);
    const QString download = site.isEmpty() ? QString() : site + u"/app/download.html"_s;
    const auto show = [page, &texts, download](const std::optional<QString>& found) {
        if (!page || !page->isVisible())
            return;
        const UpdateAnswer answer = updateAnswer(found, NetGate::instance().offline());
        QString message = answer.key == u"app.offline_blocked"_s
                              ? offlineText(texts, answer.key)
                              : texts.t(answer.key, TextParams{{u"date"_s, answer.date}});
        auto* dialog = new UpdateDialog(texts, message, answer.newer ? download : QString(), page);
        dialog->open();
    };
    if (site.isEmpty()) {
        // Nothing is asked of a site this copy does not know.
        auto* dialog = new UpdateDialog(texts, texts.t(u"app.no_data_site"_s), QString(), context);
        dialog->open();
        return;
    }
    HttpRequest request;
    request.url = QUrl(site + u"/app/version.json"_s);
    request.headTimeoutMs = withinMs;
    request.chunkTimeoutMs = withinMs;
    HttpClient* client = netClient({}).release();
    // release() gives up the unique ownership, so the parent takes it over: when `context` goes,
    // the client and the timer bound to it go too.
    client->setParent(context);
    // The first of the answer and the deadline ends the check; the other finds it ended.
    auto pending = std::make_shared<bool>(true);
    auto finish = [client, pending, show](const std::optional<QString>& found) {
        // The flag is read and cleared in one step before close(), so a second call, even one made
        // from within close(), would return here and show no second dialog.
        if (!std::exchange(*pending, false))
            return;
        client->close();
        // Not a plain delete, because this may be running inside the client's own callback.
        client->deleteLater();
        show(found);
    };
    QTimer::singleShot(withinMs, client, [finish] { finish(std::nullopt); });
    client->fetch(request, {}, [finish](Result<HttpResponse> response) {
        // Any status but 200 counts as a failure, whatever the body holds.
        if (!response || response->head.status != 200) {
            finish(std::nullopt);
            return;
        }
        finish(versionFileBuild(response->body));
    });
}

} // namespace qf
