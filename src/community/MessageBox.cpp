/*
 * Downloads the decision messages for the user's signature IDs, merges them with the stored ones
 * and tracks which were seen. fetch() turns fingerprints into box ids and asks for one file after
 * another, collecting the results in a shared Run. After the last box it merges them with all()
 * and stores the outcome through keep(). The stored form has the shape of a downloaded file, so
 * parseMessages() reads both. unread() and markAllSeen() compare the kept messages with a separate
 * list of seen ids.
 */
#include "community/MessageBox.h"

#include <algorithm>

#include <QSet>
#include <QUrl>

#include "community/Community.h"
#include "community/CommunityStore.h"
#include "community/CommunityTags.h"
#include "community/DeviceKey.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"

namespace qf {

namespace {

constexpr int kTimeoutMs = 15000;

// Gives an empty text for a missing or non-string value. White space is trimmed before the length
// is checked, and longest counts UTF-16 units and must be at least 1.
QString field(const Json& object, const char* key, int longest)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return {};
    QString text = fromStd(found->get<std::string>()).trimmed();
    if (text.size() > longest) {
        // Never leave half a surrogate pair at the end.
        qsizetype cut = longest;
        // With longest 10 and a high surrogate at index 9, the cut moves to 9 and the whole pair
        // is dropped.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

bool knownDecision(const QString& decision)
{
    return decision == u"kept" || decision == u"removed" || decision == u"restored" || decision == u"not_translated";
}

} // namespace

Json NoteMessage::toJson() const
{
    Json object = Json::object();
    object["id"] = toStd(id);
    object["at"] = toStd(at);
    object["kind"] = toStd(kind);
    object["nid"] = toStd(nid);
    object["page"] = toStd(page);
    object["lang"] = toStd(lang);
    object["about"] = toStd(about);
    object["decision"] = toStd(decision);
    object["reason"] = toStd(reason);
    // Left out when unknown, so a message stored without a box reads back with an empty one and
    // keeps its special treatment in fetch().
    if (!box.isEmpty())
        object["box"] = toStd(box);
    return object;
}

QList<NoteMessage> parseMessages(const QByteArray& utf8)
{
    const std::optional<Json> parsed = parseJson(utf8);
    if (!parsed || !parsed->is_object())
        return {};
    const auto list = parsed->find("messages");
    if (list == parsed->end() || !list->is_array())
        return {};
    QList<NoteMessage> messages;
    for (const Json& item : *list) {
        if (!item.is_object())
            continue;
        NoteMessage message;
        message.id = field(item, "id", 80);
        message.at = field(item, "at", 40);
        // Any value other than "request", a missing one included, becomes "note".
        message.kind = field(item, "kind", 10) == u"request" ? QStringLiteral("request") : QStringLiteral("note");
        message.nid = field(item, "nid", 40);
        message.page = field(item, "page", 120);
        message.lang = field(item, "lang", 10);
        message.about = field(item, "about", 120);
        message.decision = field(item, "decision", 20);
        message.reason = field(item, "reason", 600);
        message.box = field(item, "box", 16);
        // The id is needed for merging and for the seen list, so a message without one is dropped,
        // as is one with an unknown decision. The rest of the list is still read.
        if (message.id.isEmpty() || !knownDecision(message.decision))
            continue;
        messages.append(std::move(message));
    }
    return messages;
}

// Hashes a fixed prefix plus the fingerprint and keeps the first 16 hex digits, that is 8 bytes of
// the digest. The same fingerprint therefore leads to the same box each time.
QString messageBoxId(const QString& fingerprint)
{
    const QByteArray digest = sha256(QByteArray(communityTags::messageBoxPrefix) + fingerprint.toUtf8());
    return QString::fromLatin1(digest.toHex().left(16));
}

MessageBox::MessageBox(UserStore& store) : m_store(store) {}

void MessageBox::fetch(Community& community, std::function<void(bool)> done)
{
    QStringList fingerprints;
    for (const AuthorId& id : community.store().authorIds(true))
        fingerprints.append(id.fingerprint);
    fetch(
        fingerprints, community.site(), [&community] { return community.newClient(); }, std::move(done));
}

void MessageBox::fetch(const QStringList& fingerprints, const QString& site, const HttpClientFactory& clients,
                       std::function<void(bool)> done)
{
    QStringList boxes;
    for (const QString& fingerprint : fingerprints) {
        if (fingerprint.isEmpty())
            continue;
        const QString box = messageBoxId(fingerprint);
        if (!boxes.contains(box))
            boxes.append(box);
    }
    // Without a site nothing is asked; the stored messages stay as they are.
    if (boxes.isEmpty() || site.isEmpty()) {
        done(false);
        return;
    }

    // State of one fetch, shared by the closures below. It outlives this call because next holds
    // the Run that contains it, a cycle that the last step has to break.
    struct Run
    {
        QStringList boxes;
        QStringList failed;
        QList<NoteMessage> fetched;
        bool answered = false;
        std::unique_ptr<HttpClient> client;
        std::function<void(bool)> done;
        std::function<void(qsizetype)> next;
    };
    auto run = std::make_shared<Run>();
    run->boxes = boxes;
    run->done = std::move(done);
    run->client = netClient(clients);
    // The closures take the store and not this, since the MessageBox may be gone when they run.
    UserStore* store = &m_store;
    // Handles the box at index and calls itself with index + 1 from the reply, so requests run one
    // at a time. An index past the end means that all boxes were tried, and the results are merged
    // and reported.
    run->next = [run, store, site](qsizetype index) {
        if (index >= run->boxes.size()) {
            run->client->close();
            run->client.release()->deleteLater(); // this runs inside one of its callbacks
            // Copied to locals because clearing next destroys this closure and its captures before
            // the reply goes out.
            const std::function<void(bool)> reply = run->done;
            const bool answered = run->answered;
            // A failure to read or store the messages is reported here and does not stop the
            // caller from getting its reply.
            try {
                if (answered) {
                    QList<NoteMessage> kept = run->fetched;
                    for (const NoteMessage& old : MessageBox(*store).all()) {
                        // A stored message survives only if its own box failed. If box A answers
                        // and box B fails, the old messages of A give way to the fetched ones and
                        // those of B stay. A message without a box could belong to any of them, so
                        // one failure is enough to keep it.
                        const bool ownBoxFailed =
                            old.box.isEmpty() ? !run->failed.isEmpty() : run->failed.contains(old.box);
                        // An id that was fetched from another box is not added a second time.
                        const bool replaced =
                            std::any_of(kept.begin(), kept.end(), [&](const NoteMessage& m) { return m.id == old.id; });
                        if (ownBoxFailed && !replaced)
                            kept.append(old);
                    }
                    MessageBox(*store).keep(kept);
                }
            } catch (const std::exception& error) {
                reportException(error, QStringLiteral("note messages"));
            }
            run->next = nullptr; // breaks the cycle; this closure is gone from here on
            reply(answered);
            return;
        }
        const QString box = run->boxes.at(index);
        HttpRequest request;
        request.url = QUrl(site + QStringLiteral("/appdata/v1/messages/") + box + QStringLiteral(".json"));
        request.headTimeoutMs = kTimeoutMs;
        request.chunkTimeoutMs = kTimeoutMs;
        run->client->fetch(request, {}, [run, box, index](Result<HttpResponse> answer) {
            // No file means that there are no messages for this box. That counts as an answer, so
            // messages stored for it are removed in the merge.
            if (answer && answer->head.status == 404) {
                run->answered = true;
            } else if (answer && answer->head.status == 200) {
                run->answered = true;
                // Malformed bytes are replaced before reading.
                const QByteArray text = QString::fromUtf8(answer->body).toUtf8();
                for (NoteMessage message : parseMessages(text)) {
                    // The box that was asked replaces whatever the file says, as the merge matches
                    // stored messages to failed boxes by this id.
                    message.box = box;
                    // An id that was already fetched is overwritten in its place, so the later
                    // copy wins and ids stay unique.
                    auto same = std::find_if(run->fetched.begin(), run->fetched.end(),
                                             [&](const NoteMessage& m) { return m.id == message.id; });
                    if (same != run->fetched.end())
                        *same = std::move(message);
                    else
                        run->fetched.append(std::move(message));
                }
            } else {
                // Covers requests without a response and every status other than 200 and 404. The
                // run goes on with the next box either way.
                run->failed.append(box);
            }
            run->next(index + 1);
        });
    };
    run->next(0);
}

QList<NoteMessage> MessageBox::all()
{
    QList<NoteMessage> messages = parseMessages(m_store.setting(Setting::NoteMessages).value_or(QString()).toUtf8());
    // Compares "at" as plain text, so the order follows time only for a format that sorts that
    // way, such as ISO dates in one time zone. Equal values keep their stored order.
    std::stable_sort(messages.begin(), messages.end(),
                     [](const NoteMessage& a, const NoteMessage& b) { return a.at > b.at; });
    return messages;
}

QSet<QString> MessageBox::seen()
{
    const std::optional<Json> parsed =
        parseJson(m_store.setting(Setting::NoteMessagesSeen).value_or(QStringLiteral("[]")));
    QSet<QString> ids;
    if (!parsed || !parsed->is_array())
        return ids;
    // Entries that are not strings are taken in their JSON form, so 7 matches the id "7".
    for (const Json& item : *parsed)
        ids.insert(item.is_string() ? fromStd(item.get<std::string>()) : QString::fromUtf8(dumpJson(item)));
    return ids;
}

int MessageBox::unread()
{
    const QSet<QString> ids = seen();
    const QList<NoteMessage> messages = all();
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [&](const NoteMessage& m) { return !ids.contains(m.id); }));
}

// Replaces the seen list with the ids of the kept messages, so ids of messages that are no longer
// kept drop out of it.
void MessageBox::markAllSeen()
{
    QStringList ids;
    for (const NoteMessage& message : all()) {
        if (!ids.contains(message.id))
            ids.append(message.id);
    }
    const QSet<QString> before = seen();
    // ids holds no repeats, so equal sizes plus full containment mean that the two sets are the
    // same and the write can be skipped.
    if (ids.size() == before.size() &&
        std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return before.contains(id); }))
        return;
    Json list = Json::array();
    for (const QString& id : ids)
        list.push_back(toStd(id));
    m_store.setSetting(Setting::NoteMessagesSeen, QString::fromUtf8(dumpJson(list)));
}

// Overwrites the whole stored list, so callers pass everything that should remain, as fetch() does
// after merging.
void MessageBox::keep(const QList<NoteMessage>& messages)
{
    Json list = Json::array();
    for (const NoteMessage& message : messages)
        list.push_back(message.toJson());
    Json object = Json::object();
    object["v"] = 1;
    object["messages"] = std::move(list);
    m_store.setSetting(Setting::NoteMessages, QString::fromUtf8(dumpJson(object)));
}

} // namespace qf
