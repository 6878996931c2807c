/*
 * Finds a shard's text and turns it into picks. load looks first in m_bodies, then joins a load
 * under way in m_got, then reads the carried folder, and only then fetches. settle ends a load: it
 * takes it out of m_got, keeps a text that came in m_bodies and answers the waiters. Both maps are
 * keyed by the shard's address, so entries of the same shard share one load. parseHeShard stands
 * apart from this state and reads one entry's picks out of a text it is given.
 */
#include "data/audio/words/HeShards.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "data/audio/words/HeReader.h"
#include "platform/Json.h"
#include "platform/StrictUtf8.h"
#include "platform/net/SiteAddresses.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kTimeLimitMs = 20000;
constexpr qint64 kLongestStretch = 0x40000;
constexpr double kLongestWordSeconds = 5.0;
// The order matters: the array form of a pick has no names, so its nine values are matched to
// these by position.
const char* const kPickFields[] = {"form", "printed", "ref", "file", "s", "e", "b0", "b1", "skip"};

// The array form of a pick as the object form.
std::optional<Json> pickObject(const Json& pick)
{
    if (pick.is_object())
        return pick;
    if (!pick.is_array() || pick.size() != std::size(kPickFields))
        return std::nullopt;
    Json object = Json::object();
    for (size_t i = 0; i < std::size(kPickFields); ++i)
        object[kPickFields[i]] = pick[i];
    return object;
}

std::optional<HeReaderPick> readPick(const Json& raw)
{
    const std::optional<Json> pick = pickObject(raw);
    if (!pick)
        return std::nullopt;
    // The name becomes part of a path in HeReaderPick::mp3(), and this pattern lets no slash or
    // dot into it.
    static const QRegularExpression filePattern(u"^[0-9a-z]{3}_[0-9]{1,3}$"_s);
    HeReaderPick out;
    out.form = jsonMaybeString(*pick, "form").value_or(QString());
    out.printed = jsonMaybeString(*pick, "printed").value_or(out.form);
    const std::optional<QString> file = jsonMaybeString(*pick, "file");
    const std::optional<double> s = jsonMaybeNumber(*pick, "s");
    const std::optional<double> e = jsonMaybeNumber(*pick, "e");
    const std::optional<qint64> b0 = jsonMaybeInteger(*pick, "b0");
    const std::optional<qint64> b1 = jsonMaybeInteger(*pick, "b1");
    const std::optional<qint64> skip = jsonMaybeInteger(*pick, "skip");
    if (!file || !filePattern.match(*file).hasMatch() || !s || !e || !b0 || !b1 || !skip)
        return std::nullopt;
    // Both byte ends are included, so b0 = 0 with b1 = 262143 is a stretch of 262144 bytes and
    // passes, while b1 = 262144 is refused. The times are tested in negated form so that a NaN
    // would be refused as well.
    if (!(*e > *s) || !(*e - *s < kLongestWordSeconds) || *b0 < 0 || *b1 <= *b0 || *b1 - *b0 >= kLongestStretch ||
        *skip < 0)
        return std::nullopt;
    if (out.form.isEmpty() && out.printed.isEmpty())
        return std::nullopt;
    out.file = *file;
    out.s = *s;
    out.e = *e;
    out.b0 = *b0;
    out.b1 = *b1;
    out.skip = *skip;
    return out;
}

HttpRequest get(const QString& url)
{
    HttpRequest request;
    request.url = QUrl(url);
    request.headTimeoutMs = kTimeLimitMs;
    request.chunkTimeoutMs = kTimeLimitMs;
    return request;
}

} // namespace

QList<HeReaderPick> parseHeShard(const QString& text, const QString& number)
{
    QList<HeReaderPick> picks;
    if (number == u"H3068"_s || number == u"H3069"_s)
        return picks;
    const std::optional<Json> json = parseJson(text);
    if (!json || !json->is_object())
        return picks;
    const auto entry = json->find(toStd(number));
    if (entry == json->end() || !entry->is_array())
        return picks;
    for (const Json& raw : *entry) {
        if (std::optional<HeReaderPick> pick = readPick(raw))
            picks.append(std::move(*pick));
    }
    return picks;
}

std::optional<QString> bundledHeShard(const QString& folder, const QString& number)
{
    if (folder.isEmpty())
        return std::nullopt;
    // Entry H1234 is looked for in 12.json, since 1234 / 100 is 12.
    QFile file(folder + u'/' + QString::number(heShardName(number)) + u".json"_s);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return strictUtf8(file.readAll());
}

HeShards& HeShards::instance()
{
    static HeShards shards;
    return shards;
}

HeShards::HeShards() : m_audioSite(builtInAudioSite()) {}

void HeShards::resetForTests(const QString& audioSite, const QString& carriedFolder, HttpClientFactory clients)
{
    // Clients are closed while m_got still owns them. Clearing it then drops the loads, and their
    // waiters get no answer.
    for (const std::shared_ptr<Pending>& pending : std::as_const(m_got)) {
        if (pending->client)
            pending->client->close();
    }
    m_audioSite = audioSite;
    m_carried = carriedFolder;
    m_clients = std::move(clients);
    m_got.clear();
    m_bodies.clear();
}

std::optional<QString> HeShards::loaded(const QString& number) const
{
    const auto found = m_bodies.constFind(heShardUrl(m_audioSite, number));
    return found == m_bodies.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

void HeShards::load(const QString& number, QObject* context, Answer done)
{
    const QString address = heShardUrl(m_audioSite, number);
    if (const auto body = m_bodies.constFind(address); body != m_bodies.constEnd()) {
        done(*body);
        return;
    }
    if (const auto pending = m_got.constFind(address); pending != m_got.constEnd()) {
        (*pending)->waiters.append({QPointer<QObject>(context), std::move(done)});
        return;
    }
    // A carried text goes into m_bodies, so its file is read once; a missing or unreadable one
    // falls through to the site.
    if (std::optional<QString> carried = bundledHeShard(m_carried, number)) {
        m_bodies.insert(address, *carried);
        done(carried);
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->waiters.append({QPointer<QObject>(context), std::move(done)});
    // Registered before settle or fetch runs, because settle ignores a load that m_got does not
    // hold.
    m_got.insert(address, pending);
    if (m_audioSite.isEmpty()) {
        settle(address, pending, std::nullopt); // no site: nothing can come
        return;
    }
    pending->client = netClient(m_clients);
    // The load owns the client, so a strong pointer in the client's callback could keep both alive
    // through each other.
    const std::weak_ptr<Pending> weak = pending;
    pending->client->fetch(get(address), {}, [this, address, weak](Result<HttpResponse> answer) {
        const std::shared_ptr<Pending> running = weak.lock();
        if (!running)
            return;
        std::optional<QString> text;
        if (answer && answer->head.status == 200)
            text = strictUtf8(answer->body);
        this->settle(address, running, text);
    });
}

void HeShards::settle(const QString& address, const std::shared_ptr<Pending>& pending,
                      const std::optional<QString>& text)
{
    // The pointer is compared too, since after a reset a new load may stand under the same
    // address.
    const auto current = m_got.constFind(address);
    if (current == m_got.constEnd() || *current != pending)
        return; // a reset forgot this load
    // Taken out before the waiters run, so one that asks again after a failure starts a new load
    // instead of joining this ended one. The caller's own shared pointer keeps the load alive
    // until the end.
    m_got.remove(address);
    if (pending->client) {
        pending->client->close();
        // This may run inside the client's own callback, so its deletion waits for the event loop.
        pending->client.release()->deleteLater();
    }
    if (text)
        m_bodies.insert(address, *text);
    for (const auto& [context, answer] : pending->waiters) {
        if (context)
            answer(text);
    }
}

} // namespace qf
