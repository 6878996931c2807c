// Speed of the reader's history, trail and marks on a database with 100,000 history lines and
// 20,000 trail spans: a page of the history screen, one step back, recording a visit, and the
// marked places that the search screen builds for a page of 300 hits.
#include <memory>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "support/UserFill.h"

using namespace qf;

namespace {

// 20,000 trail spans of two minutes, five minutes apart.
const char* const kTrail = R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)
INSERT INTO reading_trail(ts, te, secs, lang, book, nchapter, nverse, book_to, nchapter_to, nverse_to,
                          kbook, kchapter, kverse, kbook_to, kchapter_to, kverse_to)
SELECT 1600000000000 + i * 300000, 1600000000000 + i * 300000 + 120000, 120, 'en',
       1 + i % 66, 1, 1, 1 + i % 66, 2, 5, 1 + i % 66, 1, 1, 1 + i % 66, 2, 5
FROM n;
)sql";

// One database for every benchmark, with the visit counts complete.
struct Reader
{
    QTemporaryDir dir;
    std::unique_ptr<UserStore> store;

    Reader()
        : store(bench::filledUserStore(dir.filePath(QStringLiteral("user.sqlite")),
                                       bench::historyFill(QStringLiteral("(i / 3)")) + QString::fromUtf8(kTrail) +
                                           bench::tagsAndNotesFill()))
    {
    }

    static Reader& get()
    {
        static Reader reader;
        return reader;
    }
};

void BM_FirstHistoryPage(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.historyPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
}
BENCHMARK(BM_FirstHistoryPage)->Unit(benchmark::kMillisecond);

// A page from the middle of the history, after a cursor.
void BM_HistoryPageAfterCursor(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    const std::optional<HistoryEntry> middle = store.historyEntry(50'000);
    const qint64 time = middle->time.toMSecsSinceEpoch();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.historyPage(middle->id, time, std::nullopt, std::nullopt));
}
BENCHMARK(BM_HistoryPageAfterCursor)->Unit(benchmark::kMillisecond);

// A page within a time range, as the history screen's date filter asks.
void BM_HistoryPageInRange(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    const qint64 from = 1600000000000 + 10'000 * 60000;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.historyPage(std::nullopt, std::nullopt, from, from + 400 * 60000));
}
BENCHMARK(BM_HistoryPageInRange)->Unit(benchmark::kMillisecond);

void BM_TrailPageAfterCursor(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    const HistoryPageOf first = store.trailPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.trailPage(first.cursorId, first.cursorTime, std::nullopt, std::nullopt));
}
BENCHMARK(BM_TrailPageAfterCursor)->Unit(benchmark::kMillisecond);

void BM_StepBackOneLine(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    qint64 id = 60'000;
    for (auto _ : state) {
        const std::optional<HistoryEntry> entry = store.historyNext(id, true);
        id = entry && entry->id > 1 ? entry->id : 60'000;
        benchmark::DoNotOptimize(entry);
    }
}
BENCHMARK(BM_StepBackOneLine)->Unit(benchmark::kMicrosecond);

// A visit at a new place each time: the gate, the newest line, the kept insert and its triggers.
void BM_AddRead(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    const qint64 top = store.highestHistoryId();
    int i = 0;
    for (auto _ : state) {
        ++i;
        store.addRead(QStringLiteral("en"), Ref{1 + i % 66, 1 + i % 50, 1}, Ref{1 + i % 66, 1 + i % 50, 1}, true,
                      false);
    }
    // After the timed loop: the history keeps its size for the other benchmarks.
    store.db().run(QStringLiteral("DELETE FROM history WHERE id > ?"), top);
}
// Timed by the wall clock: the commit's wait for the disk is the cost that matters here.
BENCHMARK(BM_AddRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The marks that the search screen shows on a page of 300 hits: the noted verses built once, then
// asked for every hit.
void BM_NotedRefsOf300Hits(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    QList<Ref> hits;
    for (int i = 0; i < 300; ++i)
        hits.append(Ref{1 + (i * 5) % 66, 1 + i % 50, 1 + i % 30});
    for (auto _ : state) {
        const MarkedPlaces noted = store.notedRefs();
        int marked = 0;
        for (const Ref& hit : hits)
            marked += int(noted.contains(hit));
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_NotedRefsOf300Hits)->Unit(benchmark::kMillisecond);

// With both result filters on as well: the star filter, the tag filter and the noted verses, each
// built once, then asked for every hit.
void BM_MarkedPlacesOf300Hits(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    const qint64 star = store.starId();
    QList<Ref> hits;
    for (int i = 0; i < 300; ++i)
        hits.append(Ref{1 + (i * 5) % 66, 1 + i % 50, 1 + i % 30});
    for (auto _ : state) {
        const MarkedPlaces starred = store.taggedPlaces(star);
        const MarkedPlaces tagged = store.taggedPlaces();
        const MarkedPlaces noted = store.notedRefs();
        int marked = 0;
        for (const Ref& hit : hits)
            marked += int(starred.contains(hit)) + int(tagged.contains(hit)) + int(noted.contains(hit));
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_MarkedPlacesOf300Hits)->Unit(benchmark::kMillisecond);

// As above after every change of the store, so nothing kept from the last search answers: the
// cost a search pays right after the reader stars, tags or notes a verse.
void BM_MarkedPlacesOf300HitsAfterAChange(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    const qint64 star = store.starId();
    QList<Ref> hits;
    for (int i = 0; i < 300; ++i)
        hits.append(Ref{1 + (i * 5) % 66, 1 + i % 50, 1 + i % 30});
    for (auto _ : state) {
        state.PauseTiming();
        store.db().run(QStringLiteral("UPDATE tagged SET ts=ts WHERE id=(SELECT MIN(id) FROM tagged)"));
        state.ResumeTiming();
        const MarkedPlaces starred = store.taggedPlaces(star);
        const MarkedPlaces tagged = store.taggedPlaces();
        const MarkedPlaces noted = store.notedRefs();
        int marked = 0;
        for (const Ref& hit : hits)
            marked += int(starred.contains(hit)) + int(tagged.contains(hit)) + int(noted.contains(hit));
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_MarkedPlacesOf300HitsAfterAChange)->Unit(benchmark::kMillisecond);

void BM_OwnVerseScores(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.ownVerseScores());
}
BENCHMARK(BM_OwnVerseScores)->Unit(benchmark::kMillisecond);

void BM_CountCutKeeping1000(benchmark::State& state)
{
    UserStore& store = *Reader::get().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.countCut(std::nullopt, 1000));
}
BENCHMARK(BM_CountCutKeeping1000)->Unit(benchmark::kMillisecond);

} // namespace
