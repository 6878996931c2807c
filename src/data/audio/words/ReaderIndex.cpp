/*
 * Loads the set of recorded entries and their forms once and shares the result. load answers from
 * m_ids when it is set, joins the load in m_loading when one runs, and otherwise tries the pack
 * and then the site. Both sources fill m_forms and m_ids before markLanded, and finish then
 * answers the waiters. After a failure m_ids stays unset, which is what lets a later call start
 * over.
 */
#include "data/audio/words/ReaderIndex.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include "data/audio/words/AudioStore.h"
#include "platform/Json.h"
#include "platform/StrictUtf8.h"
#include "platform/net/SiteAddresses.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kTimeLimitMs = 20000;
const QString kIndexPath = u"/assets/audio/lemma/reader/index.json"_s;
const QString kFormsPath = u"/assets/audio/lemma/reader/forms_index.json"_s;

// Inclusive first and last numbers. greekHasReader searches them by halving, so they must stay
// ascending and must not overlap. The array size must match the list: a larger one would pad it
// with {0, 0} pairs at the end and break the order.
constexpr std::array<std::pair<int, int>, 34> kGreekRanges{{
    {2, 9},       {11, 21},     {23, 32},     {34, 533},    {535, 1135},  {1137, 1274}, {1276, 1399},
    {1401, 1417}, {1419, 1489}, {1491, 1498}, {1500, 1507}, {1510, 1526}, {1528, 1535}, {1537, 1969},
    {1971, 2533}, {2535, 2567}, {2569, 2716}, {2718, 2857}, {2859, 2925}, {2927, 3202}, {3303, 3361},
    {3365, 3377}, {3379, 3385}, {3387, 3389}, {3391, 3504}, {3506, 3568}, {3570, 3602}, {3605, 3800},
    {3802, 3817}, {3819, 4006}, {4008, 4451}, {4453, 5103}, {5105, 5122}, {5124, 5624},
}};

HttpRequest get(const QString& url)
{
    HttpRequest request;
    request.url = QUrl(url);
    request.headTimeoutMs = kTimeLimitMs;
    request.chunkTimeoutMs = kTimeLimitMs;
    return request;
}

} // namespace

QSet<QString> parseReaderIndex(const QString& text)
{
    QSet<QString> ids;
    const std::optional<Json> json = parseJson(text);
    if (!json || !json->is_object())
        return ids;
    // Members of another kind are passed over: {"G26": {}, "count": 5} gives only G26.
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (it.value().is_object())
            ids.insert(fromStd(it.key()));
    }
    return ids;
}

ReaderForms parseReaderForms(const QString& text)
{
    ReaderForms forms;
    const std::optional<Json> json = parseJson(text);
    if (!json || !json->is_object())
        return forms;
    for (auto it = json->begin(); it != json->end(); ++it) {
        if (!it.value().is_array())
            continue;
        QList<ReaderForm> items;
        for (const Json& item : it.value()) {
            if (!item.is_object())
                continue;
            const std::optional<QString> form = jsonMaybeString(item, "form");
            const std::optional<qint64> n = jsonMaybeInteger(item, "n");
            // The range check comes before the narrowing to int below, so a number too large for
            // int drops the item instead of wrapping.
            if (!form || form->isEmpty() || !n || *n < INT_MIN || *n > INT_MAX)
                continue;
            const auto cit = item.find("cit");
            // Only a JSON true marks the dictionary form; a missing member or the text "true"
            // counts as false.
            items.append(ReaderForm{*form, int(*n), cit != item.end() && cit->is_boolean() && cit->get<bool>()});
        }
        if (!items.isEmpty())
            forms.insert(fromStd(it.key()), items);
    }
    return forms;
}

bool greekHasReader(const QString& number)
{
    static const QRegularExpression pattern(u"^G[0-9]+$"_s);
    if (!pattern.match(number).hasMatch())
        return false;
    bool ok = false;
    const int n = number.mid(1).toInt(&ok);
    // Digits that overflow int fail the conversion and count as not recorded.
    if (!ok)
        return false;
    // Finds the first range whose end is not below n; n is recorded if that range also starts at
    // or before it. For 10 this is {11, 21}, which starts too late, so the answer is false; for 15
    // the same range gives true. Above 5624 there is no range left.
    const auto it = std::lower_bound(kGreekRanges.begin(), kGreekRanges.end(), n,
                                     [](const std::pair<int, int>& range, int value) { return range.second < value; });
    return it != kGreekRanges.end() && it->first <= n;
}

// The state of one running load. It owns the client, so the client's callbacks hold it only
// weakly; a strong pointer there would keep both alive in a circle.
struct ReaderIndex::Load
{
    QList<std::pair<QPointer<QObject>, Answer>> waiters;
    std::unique_ptr<HttpClient> client;
    std::optional<Result<HttpResponse>> formsAnswer;
    std::optional<Result<HttpResponse>> indexAnswer;
};

ReaderIndex& ReaderIndex::instance()
{
    static ReaderIndex index;
    return index;
}

ReaderIndex::ReaderIndex() : m_audioSite(builtInAudioSite()) {}

void ReaderIndex::resetForTests(const QString& audioSite, HttpClientFactory clients)
{
    if (m_loading && m_loading->client)
        m_loading->client->close();
    m_audioSite = audioSite;
    m_clients = std::move(clients);
    m_ids.reset();
    m_forms.reset();
    m_lastStatus.reset();
    m_landed = 0;
    m_loading.reset();
    m_local.reset();
}

void ReaderIndex::markLanded()
{
    // Callers set m_ids and m_forms first, since slots run inside this emit and may read them.
    ++m_landed;
    Q_EMIT landedChanged(m_landed);
}

std::optional<QSet<QString>> ReaderIndex::fromPack(AudioStore& store)
{
    const std::optional<QString> text = store.packText(u"reader"_s, u"reader_index.json"_s);
    if (!text)
        return std::nullopt;
    QSet<QString> ids = parseReaderIndex(*text);
    // An empty pack index counts as no pack, so load goes on to the site.
    if (ids.isEmpty())
        return std::nullopt;
    if (const std::optional<QString> forms = store.packText(u"reader"_s, u"forms_index.json"_s))
        m_forms = parseReaderForms(*forms);
    m_ids = ids;
    markLanded();
    return ids;
}

std::optional<QSet<QString>> ReaderIndex::loadLocal(AudioStore& store)
{
    if (m_ids)
        return m_ids;
    // The outer optional says whether the pack was tried, the inner one what it gave. A pack
    // without an index is therefore not read again by this method, while load asks the store
    // afresh.
    if (!m_local)
        m_local = fromPack(store);
    return *m_local;
}

void ReaderIndex::load(AudioStore& store, QObject* context, Answer done)
{
    if (m_ids) {
        done(*m_ids);
        return;
    }
    if (m_loading) {
        // At the end a null context is skipped just like a destroyed one, so a caller that passes
        // none gets no answer from a shared load.
        m_loading->waiters.append({QPointer<QObject>(context), std::move(done)});
        return;
    }
    m_loading = std::make_shared<Load>();
    m_loading->waiters.append({QPointer<QObject>(context), std::move(done)});
    if (const std::optional<QSet<QString>> packed = fromPack(store)) {
        finish(*packed);
        return;
    }
    fetch();
}

void ReaderIndex::finish(const QSet<QString>& ids)
{
    // m_loading is emptied before anyone is answered. A waiter that calls load again after a
    // failure then starts a new load instead of appending to the list being walked. The local
    // pointer keeps that list alive meanwhile.
    const std::shared_ptr<Load> load = std::exchange(m_loading, nullptr);
    if (!load)
        return;
    if (load->client) {
        load->client->close();
        // finish can run inside a callback of this client, so its deletion is left to the event
        // loop.
        load->client.release()->deleteLater();
    }
    // When the index did not land, the next load tries again.
    for (const auto& [context, answer] : load->waiters) {
        if (context)
            answer(ids);
    }
}

void ReaderIndex::fetch()
{
    const std::shared_ptr<Load> load = m_loading;
    if (m_audioSite.isEmpty()) {
        m_lastStatus.reset();
        finish({});
        return;
    }
    load->client = netClient(m_clients);
    const std::weak_ptr<Load> weak = load;
    // Called after each of the two answers, in whichever order they come; it goes on only when
    // both are there and the load is still the current one.
    auto settle = [this, weak] {
        const std::shared_ptr<Load> running = weak.lock();
        if (!running || running != m_loading || !running->formsAnswer || !running->indexAnswer)
            return;
        const Result<HttpResponse>& index = *running->indexAnswer;
        if (!index) {
            m_lastStatus.reset();
            finish({});
            return;
        }
        const int status = index->head.status;
        m_lastStatus = status;
        if (status != 200) {
            finish({});
            return;
        }
        const std::optional<QString> indexText = strictUtf8(index->body);
        if (!indexText) {
            // A 200 whose body is not valid UTF-8 is treated like a fetch without an answer, so
            // the status is forgotten again.
            m_lastStatus.reset();
            finish({});
            return;
        }
        const QSet<QString> ids = parseReaderIndex(*indexText);
        const Result<HttpResponse>& forms = *running->formsAnswer;
        // The form list is optional: if it failed, m_forms stays as it was and the index still
        // lands.
        if (forms && forms->head.status == 200) {
            if (const std::optional<QString> formsText = strictUtf8(forms->body))
                m_forms = parseReaderForms(*formsText);
        }
        // Unlike a pack, a 200 from the site lands even when no entries were parsed. The empty set
        // is then kept, and later loads answer with it without fetching.
        m_ids = ids;
        markLanded();
        finish(ids);
    };
    load->client->fetch(get(m_audioSite + kFormsPath), {}, [weak, settle](Result<HttpResponse> answer) {
        if (const std::shared_ptr<Load> running = weak.lock()) {
            running->formsAnswer = std::move(answer);
            settle();
        }
    });
    load->client->fetch(get(m_audioSite + kIndexPath), {}, [weak, settle](Result<HttpResponse> answer) {
        if (const std::shared_ptr<Load> running = weak.lock()) {
            running->indexAnswer = std::move(answer);
            settle();
        }
    });
}

} // namespace qf
