/*
 * Builds the feedback bodies, keeps them as one JSON array in a setting, and posts them one at a
 * time to the site's "/_fb" address. A body enters the stored list through queue(). send() adds a
 * run to m_chain, sendNow() posts the matching bodies in order, remember() notes each outcome, and
 * finishRun() takes the settled ones out of the list before the next run starts. Bodies carry no
 * identifier: their JSON text is what ties a queued body to a sent one and to its entry in
 * m_tries.
 */
#include "community/SendQueue.h"

#include <QRegularExpression>
#include <QUrl>

#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"

namespace qf {

namespace {

constexpr int kTextLimit = 600;
constexpr int kTimeoutMs = 15000;

// Gives a string's own characters and any other value's JSON text, so the number 7 becomes "7".
QString textOf(const Json& value)
{
    if (value.is_string())
        return fromStd(value.get<std::string>());
    return QString::fromUtf8(dumpJson(value));
}

// The first `limit` code points, so a surrogate pair is never split.
QString cutText(const QString& text, int limit, bool* cut)
{
    int count = 0;
    // The limit is tested before a code point is taken, so a text of exactly `limit` points comes
    // back whole. With limit 2 and "a", an emoji, "b", the emoji moves i by two units but counts
    // once, and the cut falls at i = 3.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (count == limit) {
            *cut = true;
            return text.left(i);
        }
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    *cut = false;
    return text;
}

QString entryText(const Comment& comment)
{
    QString text;
    for (const CommentPart& part : comment.parts)
        text += part.text;
    bool cut = false;
    QString shown = cutText(text, kTextLimit, &cut);
    // The ellipsis comes on top of the limit, so a shortened text has 601 code points.
    if (cut)
        shown += QStringLiteral("…");
    return shown;
}

// 200 takes the body whatever follows; 400 turns it down when the site's answer can be read (its
// "err", else "msg"), else the body waits: a proxy's page is not the site's judgement.
SendTry tryOf(int status, const QByteArray& bytes)
{
    if (status == 200)
        return {SendTry::Fate::Taken, {}};
    // A 500, for one, gives the default SendTry: Waiting without a reason, which keeps the body in
    // the queue.
    if (status != 400)
        return {};
    const std::optional<Json> parsed = parseJson(QString::fromUtf8(bytes));
    if (!parsed || !parsed->is_object())
        return {SendTry::Fate::Waiting, QStringLiteral("app.comm_answer_unreadable")};
    QString reason = jsonString(*parsed, "err");
    // When both texts are empty the refusal still stands, only without a reason.
    if (reason.isEmpty())
        reason = jsonString(*parsed, "msg");
    return {SendTry::Fate::NotAccepted, reason};
}

bool sameBody(const Json& a, const Json& b)
{
    return dumpJson(a) == dumpJson(b);
}

} // namespace

SendQueue::SendQueue(UserStore& store, std::function<QString()> site, QString version, HttpClientFactory clients,
                     QObject* parent)
    : QObject(parent), m_store(store), m_site(std::move(site)), m_version(std::move(version)),
      m_clients(std::move(clients))
{
}

// m_client is set only while a run is posting, so this closes the client of a run that is cut
// short.
SendQueue::~SendQueue()
{
    if (m_client)
        m_client->close();
}

// The page gets a leading slash when it has none: "a/1" becomes "/a/1" and an empty page "/".
// waiting() drops messages that start with "APP NOTE [diagnostics]", so a note of that kind does
// not survive the next read, and the prefix written here must stay in step with that check.
Json SendQueue::noteBody(const QString& kind, const QString& lang, const QString& page, const QString& text) const
{
    Json body = Json::object();
    body["msg"] = toStd(QStringLiteral("APP NOTE [") + kind + QStringLiteral("] ") + text);
    body["page"] = toStd(page.startsWith(u'/') ? page : QStringLiteral("/") + page);
    body["lang"] = toStd(lang);
    body["env"] = "app";
    body["ver"] = toStd(m_version);
    return body;
}

Json SendQueue::reportBody(const Comment& comment, const QString& page, const QString& lang, const QString& reason)
{
    QString msg = QStringLiteral("REPORTED COMMENT ") + comment.hash;
    if (!comment.who.isEmpty())
        msg += QStringLiteral(" who ") + comment.who;
    msg += QStringLiteral(" by \"") + comment.author + u'"';
    // A reason of nothing but white space counts as none, and its line is left out.
    const QString trimmed = reason.trimmed();
    if (!trimmed.isEmpty())
        msg += QStringLiteral("\nReason: ") + trimmed;
    msg += QStringLiteral("\nThe comment: ") + entryText(comment);
    Json body = Json::object();
    body["msg"] = toStd(msg);
    body["page"] = toStd(page);
    body["lang"] = toStd(lang);
    body["env"] = "app";
    return body;
}

Json SendQueue::blockBody(const Comment& comment, const QString& page, const QString& lang)
{
    QString msg = QStringLiteral("BLOCKED AUTHOR");
    if (!comment.who.isEmpty())
        msg += QStringLiteral(" who ") + comment.who;
    msg += QStringLiteral(" (note ") + comment.hash + u')';
    Json body = Json::object();
    body["msg"] = toStd(msg);
    body["page"] = toStd(page);
    body["lang"] = toStd(lang);
    body["env"] = "app";
    return body;
}

// Reads the stored list and rebuilds each body with text values, dropping or rewriting old forms
// on the way. The other methods read the queue through here, so they compare and send bodies in
// the cleaned form.
QList<Json> SendQueue::waiting()
{
    const QString stored = m_store.setting(Setting::ReportsWaiting).value_or(QString());
    if (stored.isEmpty())
        return {};
    const std::optional<Json> parsed = parseJson(stored);
    if (!parsed || !parsed->is_array())
        return {};
    // Matches reports that still carry a signer key after the hash. The whole match is cut off and
    // the captured start put back, so "REPORTED COMMENT", hash, "key", key, "by ..." becomes
    // "REPORTED COMMENT", hash, "by ...".
    static const QRegularExpression oldKey(QStringLiteral("^(REPORTED COMMENT [0-9a-f]{16}) key [0-9a-f]{16}"));
    bool changed = false;
    QList<Json> bodies;
    for (const Json& item : *parsed) {
        if (!item.is_object()) {
            changed = true;
            continue;
        }
        Json body = Json::object();
        for (auto it = item.begin(); it != item.end(); ++it)
            body[it.key()] = toStd(textOf(it.value()));
        const QString msg = jsonString(body, "msg");
        if (msg.startsWith(QStringLiteral("APP NOTE [diagnostics]"))) {
            changed = true;
            continue;
        }
        if (body.contains("key")) {
            body.erase("key");
            changed = true;
        }
        // An old "build" entry becomes "ver" unless the body has one already; an empty build reads
        // as "dev".
        if (body.contains("build")) {
            const QString build = jsonString(body, "build");
            body.erase("build");
            if (!body.contains("ver"))
                body["ver"] = toStd(build.isEmpty() ? QStringLiteral("dev") : build);
        }
        const QRegularExpressionMatch match = oldKey.match(msg);
        if (match.hasMatch()) {
            body["msg"] = toStd(match.captured(1) + msg.mid(match.capturedLength(0)));
            changed = true;
        }
        bodies.append(std::move(body));
    }
    if (changed)
        store(bodies);
    return bodies;
}

bool SendQueue::isWaiting(const Json& body)
{
    for (const Json& item : waiting()) {
        if (sameBody(item, body))
            return true;
    }
    return false;
}

// Equal bodies are not merged: queueing one twice stores it twice, and isWaiting() is there for
// callers who want to know first.
void SendQueue::queue(const Json& body)
{
    m_lastQueued = body;
    QList<Json> bodies = waiting();
    bodies.append(body);
    store(bodies);
}

void SendQueue::send(std::optional<Json> only, std::function<void(int)> done)
{
    m_chain.push_back(Run{std::move(only), std::move(done)});
    // The running entry stays at the front until finishRun() pops it, so a size of 1 means that
    // nothing else was running. Otherwise the new run waits its turn.
    if (m_chain.size() == 1)
        startNext();
}

void SendQueue::startNext()
{
    if (m_chain.empty())
        return;
    sendNow(m_chain.front());
}

void SendQueue::sendNow(const Run& run)
{
    const QList<Json> all = waiting();
    auto bodies = std::make_shared<QList<Json>>();
    for (const Json& body : all) {
        if (!run.only || sameBody(body, *run.only))
            bodies->append(body);
    }
    // Copied because finishRun() pops the Run that `run` refers to before it calls done.
    const std::function<void(int)> done = run.done;
    // Without a site the reports wait in the queue.
    if (bodies->isEmpty() || m_site().isEmpty()) {
        // The bodies stay stored, and each gets a reason that fateOf() can report. With no bodies
        // the loop does nothing and the run simply ends.
        for (const Json& body : *bodies)
            remember(body, SendTry{SendTry::Fate::Waiting, QStringLiteral("app.no_community_site")});
        finishRun({}, done);
        return;
    }
    m_client = netClient(m_clients);
    // sendNow() can return before the answers arrive, so the bodies, the settled list and the step
    // function are shared with the callbacks that need them later.
    auto sent = std::make_shared<QList<Json>>();
    auto next = std::make_shared<std::function<void(qsizetype)>>();
    const QUrl url(m_site() + QStringLiteral("/_fb"));
    *next = [this, bodies, sent, next, done, url](qsizetype index) {
        if (index >= bodies->size()) {
            m_client->close();
            // Releasing empties m_client, so that a run started by finishRun() can put its own
            // client there without destroying this one inside its callback.
            HttpClient* finished = m_client.release();
            finished->deleteLater(); // this runs inside one of its callbacks
            // Local copies, since clearing *next destroys the captured values, `this` among them.
            const QList<Json> taken = *sent;
            const std::function<void(int)> reply = done;
            SendQueue* self = this;
            *next = nullptr; // breaks the cycle; this closure is gone from here on
            self->finishRun(taken, reply);
            return;
        }
        HttpRequest request;
        request.method = QStringLiteral("POST");
        request.url = url;
        request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
        request.body = dumpJson(bodies->at(index));
        request.headTimeoutMs = kTimeoutMs;
        request.chunkTimeoutMs = kTimeoutMs;
        m_client->fetch(request, {}, [this, bodies, sent, next, index](Result<HttpResponse> answer) {
            // A failed request has no status and counts as Waiting. The run goes on to the next
            // body whatever the outcome.
            const SendTry tried = answer ? tryOf(answer->head.status, answer->body) : SendTry{};
            remember(bodies->at(index), tried);
            // Taken and NotAccepted both settle a body, so both take it out of the queue.
            if (tried.fate != SendTry::Fate::Waiting)
                sent->append(bodies->at(index));
            (*next)(index + 1);
        });
    };
    (*next)(0);
}

void SendQueue::finishRun(const QList<Json>& sent, const std::function<void(int)>& done)
{
    int left = 0;
    try {
        QList<Json> bodies = waiting();
        if (!sent.isEmpty()) {
            for (const Json& body : sent) {
                // Each settled body removes one equal entry at most. If one copy was sent and an
                // equal one was queued meanwhile, the second stays.
                for (qsizetype i = 0; i < bodies.size(); ++i) {
                    if (sameBody(bodies.at(i), body)) {
                        bodies.removeAt(i);
                        break;
                    }
                }
            }
            store(bodies);
        }
        left = static_cast<int>(bodies.size());
    } catch (const std::exception& error) {
        // The run must still end when the queue cannot be read or stored, or the runs behind it
        // would never start; -1 tells done that the count is unknown.
        reportException(error, QStringLiteral("report queue"));
        left = -1;
    }
    m_chain.pop_front();
    if (done)
        done(left);
    startNext();
}

std::optional<SendTry> SendQueue::lastTry(const Json& body) const
{
    const auto it = m_tries.constFind(dumpJson(body));
    if (it == m_tries.constEnd())
        return std::nullopt;
    return *it;
}

QueuedFate SendQueue::fateOf(const Json& body, int left) const
{
    QueuedFate fate;
    const std::optional<SendTry> tried = lastTry(body);
    if (tried && tried->fate == SendTry::Fate::NotAccepted) {
        fate.notAccepted = true;
        fate.reason = tried->reason;
        // An unknown count (-1) is not reported as waiting here, since this body is settled;
        // below, where the body may still be queued, -1 does count as waiting.
        fate.waiting = left > 0;
        return fate;
    }
    fate.waiting = left != 0;
    if (tried && tried->fate == SendTry::Fate::Waiting)
        fate.reason = tried->reason;
    return fate;
}

// A newer outcome replaces the older one. Entries outlive the body's place in the queue, which is
// how fateOf() can still report a refusal after the body is gone.
void SendQueue::remember(const Json& body, SendTry tried)
{
    m_tries.insert(dumpJson(body), std::move(tried));
}

void SendQueue::store(const QList<Json>& bodies)
{
    Json list = Json::array();
    for (const Json& body : bodies)
        list.push_back(body);
    m_store.setSetting(Setting::ReportsWaiting, QString::fromUtf8(dumpJson(list)));
}

} // namespace qf
