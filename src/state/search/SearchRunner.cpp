/*
 * Carries a search from the interface thread to a worker object and its answer back, both ways as
 * queued calls. A request holds file paths, not connections: the worker brings its own connections
 * into line with those paths, runs the search and posts the result to deliver(). The newest
 * generation number sits in an atomic that both sides hold; run() raises it and the worker reads
 * it to skip stale work. deliver() compares once more on its own side, because a newer run can
 * start while an answer is under way. An answer with othersPending makes it run the last request
 * again, and the groups the worker keeps carry over to that step.
 */
#include "state/search/SearchRunner.h"

#include <map>
#include <set>

#include <QMetaObject>
#include <QPointer>

#include <sqlite3.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/SoundsLike.h"
#include "data/search/LangSearch.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateServices.h"
#include "state/packs/CoreLink.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/search/NoteMatch.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

QString fileOf(SqlDatabase& db)
{
    // The returned text belongs to SQLite and goes with the connection, so it is copied into a
    // QString.
    const char* name = sqlite3_db_filename(db.handle(), "main");
    return name ? QString::fromUtf8(name) : QString();
}

} // namespace

// Owns the worker's connections; touched only on the worker thread.
class SearchRunner::Worker : public QObject
{
public:
    explicit Worker(std::shared_ptr<std::atomic<quint64>> latest) : m_latest(std::move(latest)) {}

    void runOne(quint64 generation, const SearchRequest& request, QPointer<SearchRunner> runner)
    {
        // If runs 5, 6 and 7 are queued while 4 is still searching, 5 and 6 return here at once
        // and 7 searches. A run already past this line goes on to its end, and deliver() drops its
        // answer.
        if (generation < m_latest->load())
            return;
        SearchResults results;
        try {
            openPacks(request);
            SearchSources sources;
            // Finds only the editions of this request: a connection kept open from an earlier one
            // is still in m_editions but not in m_byCode.
            sources.edition = [this](const QString& code) -> LangDb* {
                const auto it = m_byCode.find(code);
                return it == m_byCode.end() ? nullptr : it->second;
            };
            sources.core = m_core.get();
            sources.user = request.user;
            sources.scopeBookText = request.scopeBookText;
            results = runSearch(request.fields, request.place, sources, m_groups);
        } catch (const std::exception& error) {
            // A failure is answered too, since deliver() is what clears m_busy; without an answer
            // the runner would stay busy until another run ended.
            reportException(error, u"search run"_s);
            results = SearchResults{};
            results.query = request.fields.query.trimmed();
            results.failed = true;
        }
        // Queued onto the runner's thread, because deliver() changes m_busy and may start a run
        // there. The results travel as a copy.
        QMetaObject::invokeMethod(
            runner.data(),
            [runner, generation, results] {
                if (runner)
                    runner->deliver(generation, results);
            },
            Qt::QueuedConnection);
        warmSoundsLike();
    }

    void prepareFor(const SearchRequest& request)
    {
        try {
            openPacks(request);
            // insert().second is true only the first time a file is seen, so repeated prepare
            // calls warm each file once until openPacks() clears m_warmed.
            for (auto& [file, db] : m_editions)
                if (m_warmed.insert(file).second)
                    LangSearch::of(*db).warmUp(); // reports its own failures
        } catch (const std::exception& error) {
            reportException(error, u"search warm-up"_s);
        }
    }

private:
    void openPacks(const SearchRequest& request)
    {
        // A new pack generation drops everything read from the old packs, the kept groups
        // included. m_byCode goes first because it points into m_editions, and m_coreFile is
        // emptied so that the comparison below opens the core again even under the same path.
        if (request.packGeneration != m_packGeneration) {
            m_byCode.clear();
            m_editions.clear();
            m_core.reset();
            m_coreFile.clear();
            m_groups = {};
            m_warmed.clear();
            m_packGeneration = request.packGeneration;
        }
        // The code table is rebuilt for each request while the connections stay, keyed by file, so
        // a later request for the same file reuses the open one.
        m_byCode.clear();
        for (auto it = request.editionFiles.cbegin(); it != request.editionFiles.cend(); ++it) {
            auto found = m_editions.find(it.value());
            if (found == m_editions.end()) {
                auto db = std::make_unique<LangDb>(it.key(), SqlDatabase::openReadOnly(it.value()));
                found = m_editions.emplace(it.value(), std::move(db)).first;
            }
            m_byCode[it.key()] = found->second.get();
        }
        if (request.coreFile != m_coreFile) {
            m_core.reset();
            m_coreFile = request.coreFile;
            if (!m_coreFile.isEmpty())
                m_core = std::make_unique<CoreDb>(SqlDatabase::openReadOnly(m_coreFile));
        }
    }

    // The sounds-like index is built here, after an answer, so that no search waits for it.
    void warmSoundsLike()
    {
        // A failed build is remembered in m_heardFailed, so it is not tried and reported again
        // after every answer.
        if (!m_core || m_core->heardIndex() || m_heardFailed)
            return;
        try {
            HeardIndex::of(*m_core);
        } catch (const QfError& error) {
            m_heardFailed = true;
            reportException(error, u"sounds like index"_s);
        }
    }

    std::shared_ptr<std::atomic<quint64>> m_latest;
    std::map<QString, std::unique_ptr<LangDb>> m_editions; // by file
    // Pointers into m_editions, not owned; an entry there must not be erased while its code is
    // still listed here.
    std::map<QString, LangDb*> m_byCode;
    std::set<QString> m_warmed; // files whose first-search reads are done
    std::unique_ptr<CoreDb> m_core;
    QString m_coreFile;
    int m_packGeneration = -1;
    bool m_heardFailed = false;
    OtherGroups m_groups;
};

SearchRunner::SearchRunner(QObject* parent) : QObject(parent), m_latest(std::make_shared<std::atomic<quint64>>(0))
{
    qRegisterMetaType<SearchResults>();
    // Created without a parent, since Qt does not move an object that has one to another thread.
    m_worker = new Worker(m_latest);
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(u"search"_s);
    m_thread.start();
}

SearchRunner::~SearchRunner()
{
    // The highest possible number makes every run still in the queue return at its generation
    // check, so wait() does not sit through their searches.
    m_latest->store(~quint64(0));
    m_thread.quit();
    m_thread.wait();
}

SearchRequest SearchRunner::requestFor(const DatabaseKeeper& keeper, const StateServices& texts, UserStore* user,
                                       const SearchFields& fields, const SearchPlace& place)
{
    SearchRequest request;
    request.fields = fields;
    request.place = place;
    for (const QString& code : keeper.openLangs()) {
        if (LangDb* db = keeper.lang(code))
            request.editionFiles.insert(code, fileOf(db->db()));
    }
    if (CoreData* core = keeper.core(); core && core->reader())
        request.coreFile = fileOf(core->reader()->db());
    request.packGeneration = keeper.generation();
    request.scopeBookText = texts.t(u"app.scope_book"_s);
    if (user) {
        try {
            // Notes are read only when there is a query to match and it is not a pattern.
            if (!fields.query.trimmed().isEmpty() && fields.mode != MatchMode::Pattern)
                request.user.notes = user->notes();
            if (fields.favoritesOnly)
                request.user.starred = user->taggedPlaces(user->starId());
            if (fields.taggedOnly)
                request.user.tagged = user->taggedPlaces();
        } catch (const QfError& error) {
            // The request still goes out with what was read before the failure: if the starred
            // places fail, the notes are kept and the tagged places stay unset.
            reportException(error, u"search notes"_s);
        }
    }
    return request;
}

quint64 SearchRunner::run(SearchRequest request)
{
    const quint64 generation = ++m_generation;
    // Raised before the call is posted, so that older runs still queued see they are out of date.
    m_latest->store(generation);
    m_busy = true;
    m_last = request;
    QPointer<SearchRunner> self(this);
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker,
        [worker, generation, request = std::move(request), self] { worker->runOne(generation, request, self); },
        Qt::QueuedConnection);
    return generation;
}

void SearchRunner::prepare(SearchRequest request)
{
    // Takes no new generation, so preparing neither cancels a run nor changes busy().
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(
        m_worker, [worker, request = std::move(request)] { worker->prepareFor(request); }, Qt::QueuedConnection);
}

void SearchRunner::deliver(quint64 generation, const SearchResults& results)
{
    if (generation != m_generation)
        return;
    // Cleared before the signal, because a slot of answered() may call run() and set it again.
    m_busy = false;
    Q_EMIT answered(results);
    // The generation is checked again after the signal: if a slot answered number 7 by starting 8,
    // that run replaces the follow-up step and m_last is not run a second time.
    if (results.othersPending && generation == m_generation)
        run(m_last);
}

} // namespace qf
